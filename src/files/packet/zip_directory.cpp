/*
 * Locates a ZIP archive's central directory from the file's end, then walks it forwards one entry
 * per call. The constructor finds the end record, takes the directory's bounds and stated count
 * from it or from a zip64 record, and works out front_, the shift added to the stated offsets.
 * next_entry() then moves next_ from start_ towards end_ and compares the count only on arrival
 * there. Fields are copied out of a record before the next bytes_.at() call, so no step relies on
 * an earlier view staying valid.
 */
#include "files/packet/zip_directory.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "files/packet/fault_sites.h"
#include "files/packet/little_endian.h"
#include "files/packet/packet_fault.h"
#include "text/fault.h"

namespace zambro {
namespace {

// Signatures as field32 reads them, low byte first: the end record's bytes 50 4B 05 06 ("PK", 5,
// 6) give 0x06054B50.
constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t kZip64EndRecordSignature = 0x06064B50;
constexpr std::uint32_t kEntrySignature = 0x02014B50;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::uint16_t kZip64ExtraId = 0x0001;

// Lengths of the fixed parts only. An entry's name, extra field and comment follow its 46 bytes,
// and the archive comment follows the end record's 22.
constexpr std::size_t kEndRecordLength = 22;
constexpr std::size_t kZip64LocatorLength = 20;
constexpr std::size_t kZip64EndRecordLength = 56;
constexpr std::size_t kEntryLength = 46;
constexpr std::size_t kExtraHeaderLength = 4;
// The zip64 extra field holds at most the two sizes, the offset and the disk number.
constexpr std::size_t kLongestZip64Fields = 8 + 8 + 8 + 4;

// A field holding its largest value does not state a size, offset or disk: the real value stands
// in the entry's zip64 extra field.
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFF;
constexpr std::uint16_t kSaturated16 = 0xFFFF;

[[noreturn]] void fail_damaged(std::string_view why) {
  fail_packet(fault_text::kDeviceIoError, packet_fault_site::kDirectoryDamaged,
              std::string("the packet is damaged: ").append(why));
}

// The other disks hold the rest of the directory, or of the members.
[[noreturn]] void fail_split() {
  fail_packet(fault_text::kDeviceUnavailable, packet_fault_site::kSplitArchive);
}

// `value` + `front`, or the largest offset when that does not fit: an offset no file reaches.
std::uint64_t moved(std::uint64_t value, std::uint64_t front) {
  // The test subtracts from the maximum because value + front could itself wrap round to a small
  // offset that looks valid.
  return value > UINT64_MAX - front ? UINT64_MAX : value + front;
}

// The length is tested first, so neither the signature nor the comment length 20 bytes in is read
// past the tail's end.
bool is_end_record(std::string_view tail, std::size_t place) {
  return place + kEndRecordLength <= tail.size() && field32(tail, place) == kEndRecordSignature;
}

// One past the last byte of the archive comment; a record at 0 with a 7-byte comment ends at 29.
// REQUIRES: is_end_record(tail, place), or the length field may lie outside the tail.
std::size_t comment_end(std::string_view tail, std::size_t place) {
  return place + kEndRecordLength + field16(tail, place + 20);
}

}  // namespace

std::optional<std::uint64_t> find_end_record(ArchiveBytes& bytes) {
  // Sizes are unsigned: without this guard the subtraction below would wrap for a file under 22
  // bytes.
  if (bytes.size() < kEndRecordLength) return std::nullopt;
  // Most archives carry no comment: their end record is their last 22 bytes.
  const std::uint64_t last = bytes.size() - kEndRecordLength;
  const std::string_view record = bytes.at(last, kEndRecordLength, "its end record");
  // The signature alone is not enough, as it can also occur inside a comment; the record must
  // state an empty comment to end the file here.
  if (is_end_record(record, 0) && comment_end(record, 0) == kEndRecordLength) return last;

  const std::size_t length = static_cast<std::size_t>(
      std::min<std::uint64_t>(bytes.size(), ArchiveBytes::kLongestStretch));
  const std::uint64_t tail_start = bytes.size() - length;
  const std::string_view tail = bytes.at(tail_start, length, "its end record");
  std::optional<std::size_t> fitting;
  // Places run from the last one where a whole record fits down to 0: a tail of 30 bytes gives 8,
  // 7, ... 0. The decrement inside the condition lets an unsigned counter reach 0 and stop.
  for (std::size_t place = length - kEndRecordLength + 1; place-- > 0;) {
    if (!is_end_record(tail, place)) continue;
    const std::size_t end = comment_end(tail, place);
    // An exact end wins even over a fit nearer the file's end, so the search goes on after a fit.
    // In a tail of 100 bytes, a record at 70 without a comment ends at 92 and is only remembered;
    // one at 50 with a 28-byte comment ends at 100 and is returned.
    if (end == length) return tail_start + place;
    if (end < length && !fitting) fitting = place;
  }
  if (fitting) return tail_start + *fitting;
  return std::nullopt;
}

ZipDirectory::ZipDirectory(ArchiveBytes& bytes) : bytes_(bytes) {
  const std::optional<std::uint64_t> end_record = find_end_record(bytes_);
  if (!end_record) {
    // An archive that starts as one and has lost its end was cut short, as a download that
    // broke off is.
    const bool starts_as_archive =
        bytes_.holds(0, 4) && field32(bytes_.at(0, 4, "its start"), 0) == kLocalHeaderSignature;
    fail_packet(fault_text::kDeviceIoError, packet_fault_site::kNoDirectory,
                starts_as_archive ? "" : "the file is no ZIP archive: it has no ZIP directory");
  }
  read_end_record(*end_record);
  // start_ is known only once the end records have been read.
  next_ = start_;
}

void ZipDirectory::read_end_record(std::uint64_t place) {
  const std::string_view record = bytes_.at(place, kEndRecordLength, "its end record");
  const std::uint16_t disk = field16(record, 4);
  const std::uint16_t directory_disk = field16(record, 6);
  const std::uint16_t entries_here = field16(record, 8);
  const std::uint16_t entries = field16(record, 10);
  const std::uint32_t length = field32(record, 12);
  const std::uint32_t offset = field32(record, 16);
  // A zip64 locator, if present, stands directly before the end record. The comparison with 20
  // keeps the subtraction from wrapping when the end record is near the file's start.
  if (place >= kZip64LocatorLength &&
      field32(bytes_.at(place - kZip64LocatorLength, 4, "its zip64 locator"), 0) ==
          kZip64LocatorSignature) {
    // From here the plain record's counts, length and offset are ignored, since a zip64 archive
    // may leave them saturated.
    read_zip64_end_record(place - kZip64LocatorLength);
    return;
  }
  if (disk != 0 || directory_disk != 0 || entries_here != entries) fail_split();
  stated_entries_ = entries;
  place_directory(offset, length, place);
}

void ZipDirectory::read_zip64_end_record(std::uint64_t locator_place) {
  const std::string_view locator =
      bytes_.at(locator_place, kZip64LocatorLength, "its zip64 locator");
  const std::uint32_t record_disk = field32(locator, 4);
  const std::uint64_t stated_place = field64(locator, 8);
  const std::uint32_t disks = field32(locator, 16);
  // A disk total of 0 passes as well as 1.
  if (record_disk != 0 || disks > 1) fail_split();
  // The record stands where the locator says, unless bytes were put in front of the archive:
  // then it is found just before the locator, where an archive writes it.
  const auto record_at = [&](std::uint64_t place) {
    // All 56 bytes must lie before the locator. The comparisons come before the read, so a wild
    // stated place is rejected without touching the file.
    return place <= locator_place && locator_place - place >= kZip64EndRecordLength &&
           field32(bytes_.at(place, 4, "its zip64 end record"), 0) == kZip64EndRecordSignature;
  };
  std::uint64_t place = stated_place;
  if (!record_at(place)) {
    // Clamped to 0 when fewer than 56 bytes precede the locator; record_at then refuses it.
    place = locator_place - std::min<std::uint64_t>(locator_place, kZip64EndRecordLength);
    // A record found before its stated place would make front_ negative. With 7 bytes in front, a
    // record stated at 1000 has its locator at 1063 and is found at 1007, so front_ becomes 7.
    if (!record_at(place) || place < stated_place) {
      fail_damaged("its zip64 end record is not where its locator says");
    }
  }
  const std::string_view record = bytes_.at(place, kZip64EndRecordLength, "its zip64 end record");
  const std::uint32_t disk = field32(record, 16);
  const std::uint32_t directory_disk = field32(record, 20);
  const std::uint64_t entries_here = field64(record, 24);
  const std::uint64_t entries = field64(record, 32);
  const std::uint64_t length = field64(record, 40);
  const std::uint64_t offset = field64(record, 48);
  if (disk != 0 || directory_disk != 0 || entries_here != entries) fail_split();
  zip64_ = true;
  stated_entries_ = entries;
  front_ = place - stated_place;
  const std::uint64_t start = moved(offset, front_);
  // The first test makes the subtraction in the second valid. Unlike in place_directory, the
  // directory may end short of the record that follows it.
  if (start > place || length > place - start) {
    fail_damaged("its directory would lie past its zip64 end record");
  }
  start_ = start;
  end_ = start + length;
}

void ZipDirectory::place_directory(std::uint64_t offset, std::uint64_t length, std::uint64_t end) {
  if (offset > end || length > end - offset) {
    fail_damaged("its directory would lie past its end record");
  }
  // What the records say ends before the end record stood before the archive.
  front_ = end - (offset + length);
  // For an end record at 1007, a stated offset of 900 and a length of 100, front_ is 7 and the
  // directory starts at 907.
  start_ = offset + front_;
  end_ = end;
}

std::optional<ZipEntry> ZipDirectory::next_entry() {
  // Equality is enough: an entry is checked against end_ before next_ moves, so next_ cannot step
  // over it. Further calls after the last entry come back here.
  if (next_ == end_) {
    // Without zip64 the count is 16 bits wide, and an archive of more entries carries its low
    // bits.
    const std::uint64_t counted = zip64_ ? entries_walked_ : entries_walked_ & 0xFFFF;
    if (counted != stated_entries_)
      fail_damaged(
          "its directory holds another count of entries "
          "than its end record says");
    return std::nullopt;
  }
  if (end_ - next_ < kEntryLength) fail_damaged("its directory ends inside an entry");
  const std::string_view record = bytes_.at(next_, kEntryLength, "its directory");
  if (field32(record, 0) != kEntrySignature)
    fail_damaged("its directory holds no entry where one is due");
  ZipEntry entry;
  entry.flags = field16(record, 8);
  entry.method = field16(record, 10);
  entry.crc32 = field32(record, 16);
  entry.compressed_size = field32(record, 20);
  entry.size = field32(record, 24);
  entry.name_length = field16(record, 28);
  const std::size_t extra_length = field16(record, 30);
  const std::size_t comment_length = field16(record, 32);
  std::uint64_t disk = field16(record, 34);
  entry.local_header = field32(record, 42);
  const std::uint64_t whole = kEntryLength + entry.name_length + extra_length + comment_length;
  // Checked before the name or extra field is read, so both lie inside the directory. The sum
  // cannot overflow: it is at most 46 + 3 * 65535 = 196651.
  if (whole > end_ - next_) fail_damaged("an entry of its directory runs past the directory's end");

  const std::uint64_t name = next_ + kEntryLength;
  entry.name = std::string(
      bytes_.at(name, std::min(entry.name_length, ZipEntry::kKeptNameLength), "its directory"));
  if (entry.size == kSaturated32 || entry.compressed_size == kSaturated32 ||
      entry.local_header == kSaturated32 || disk == kSaturated16) {
    // The extra field follows the whole name, so the offset uses name_length and not the length of
    // the cut copy.
    read_zip64_fields(name + entry.name_length, extra_length, entry, disk);
  }
  // Tested only after the zip64 fields, because a saturated disk number may stand for disk 0.
  if (disk != 0) fail_split();
  // The shift comes after the saturation test and the zip64 value, which is an unshifted offset
  // too.
  entry.local_header = moved(entry.local_header, front_);
  next_ += whole;
  ++entries_walked_;
  return entry;
}

// The zip64 extra field holds, in this order, each of the uncompressed size, the compressed
// size, the local header's offset and the disk number whose own field is saturated, and only
// those.
void ZipDirectory::read_zip64_fields(std::uint64_t extra, std::size_t extra_length, ZipEntry& entry,
                                     std::uint64_t& disk) {
  std::uint64_t block = extra;
  const std::uint64_t end = extra + extra_length;
  while (end - block >= kExtraHeaderLength) {
    const std::string_view header = bytes_.at(block, kExtraHeaderLength, "its directory");
    const std::uint16_t id = field16(header, 0);
    const std::size_t length = field16(header, 2);
    const std::uint64_t data = block + kExtraHeaderLength;
    // A block that claims more than is left ends the search, and the fault below is raised.
    if (length > end - data) break;
    if (id != kZip64ExtraId) {
      block = data + length;
      continue;
    }
    const std::string_view fields =
        bytes_.at(data, std::min(length, kLongestZip64Fields), "its directory");
    std::size_t at = 0;
    // Takes the next value from the block and steps past it. In a block of 16 bytes two sizes fit,
    // and a third value finds 0 bytes left and is a fault.
    const auto take = [&](std::uint64_t& value, std::size_t width) {
      if (fields.size() - at < width) {
        fail_damaged("an entry of its directory lacks its zip64 sizes");
      }
      value = width == 8 ? field64(fields, at) : field32(fields, at);
      at += width;
    };
    // The order of these four lines is the layout: a field that is not saturated takes no room, so
    // when only the offset is saturated it stands at byte 0.
    if (entry.size == kSaturated32) take(entry.size, 8);
    if (entry.compressed_size == kSaturated32) take(entry.compressed_size, 8);
    if (entry.local_header == kSaturated32) take(entry.local_header, 8);
    if (disk == kSaturated16) take(disk, 4);
    return;
  }
  fail_damaged("an entry of its directory lacks its zip64 sizes");
}

}  // namespace zambro
