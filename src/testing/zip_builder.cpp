/*
 * Builds a ZIP archive in memory, including ones whose records deliberately disagree with their
 * contents. add() appends a member and the member settings change the one added last, so they must
 * follow its add(); the comment, stub and ZIP64 choices hold for the whole archive. Nothing is
 * encoded until bytes(), which writes the stub, the members, the directory and the end records in
 * that order. What each local record settled is handed on to its directory entry.
 */
#include "testing/zip_builder.h"

#include <zlib.h>

#include <stdexcept>
#include <utility>

namespace zambro {
namespace {

constexpr std::uint16_t kDataDescriptorFlag = 0x0008;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
// All ones in a size, offset or count field sends a reader to the ZIP64 data for the real value.
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFF;
constexpr std::uint16_t kSaturated16 = 0xFFFF;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
// 1 January 1980, the first day a DOS date holds.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;

// Lowest byte first, as ZIP stores numbers: 0x0102 at width 2 becomes 02 01. Bits above the width
// are dropped.
void put(std::string& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) {
    out.push_back(static_cast<char>(value & 0xFF));
    value >>= 8;
  }
}
void put16(std::string& out, std::uint64_t value) {
  put(out, value, 2);
}
void put32(std::string& out, std::uint64_t value) {
  put(out, value, 4);
}
void put64(std::string& out, std::uint64_t value) {
  put(out, value, 8);
}

std::uint32_t crc32_of(std::string_view bytes) {
  return static_cast<std::uint32_t>(
      ::crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// The contents as a raw deflate stream, as a ZIP member holds them.
std::string deflated(std::string_view contents) {
  z_stream stream{};
  // Negative window bits make zlib leave out its own header and checksum trailer.
  if (::deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("zlib cannot start deflating");
  }
  // deflateBound() gives the worst-case length for this stream, so one deflate() call with
  // Z_FINISH is enough and no output loop is needed.
  std::string out(::deflateBound(&stream, static_cast<uLong>(contents.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(contents.data()));
  stream.avail_in = static_cast<uInt>(contents.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = ::deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  ::deflateEnd(&stream);
  // Tested only after deflateEnd(), so that the stream's memory is released before the throw.
  if (status != Z_STREAM_END) throw std::runtime_error("zlib cannot deflate the contents");
  return out;
}

}  // namespace

// What writing a member's local record settled, for its entry in the directory.
struct ZipBuilder::Written {
  std::uint64_t local_header = 0;  // as the records state it
  std::uint32_t crc32 = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
};

// Names are not compared, so adding the same name twice gives two members.
ZipBuilder& ZipBuilder::add(std::string_view name, std::string contents) {
  Member& member = members_.emplace_back();
  member.name = name;
  member.contents = std::move(contents);
  return *this;
}

ZipBuilder::Member& ZipBuilder::last() {
  if (members_.empty()) throw std::logic_error("no member added yet");
  return members_.back();
}

ZipBuilder& ZipBuilder::stored() {
  // The method is what the records state, while the deflate flag decides how the data is written;
  // they are set together to agree.
  last().method = 0;
  last().deflate = false;
  return *this;
}

ZipBuilder& ZipBuilder::method(std::uint16_t method) {
  // The records carry this number whatever it is, and the contents go out as they were given,
  // uncompressed.
  last().method = method;
  last().deflate = false;
  return *this;
}

ZipBuilder& ZipBuilder::with_data_descriptor() {
  last().flags |= kDataDescriptorFlag;
  return *this;
}

ZipBuilder& ZipBuilder::encrypted() {
  // Sets only the flag in the records; the data itself is written as without it.
  last().flags |= kEncryptedFlag;
  return *this;
}

ZipBuilder& ZipBuilder::stated_crc32(std::uint32_t crc32) {
  // Replaces the computed checksum wherever it is written; the contents stay as they are.
  last().stated_crc32 = crc32;
  return *this;
}

ZipBuilder& ZipBuilder::stated_size(std::uint64_t size) {
  // Overrides the uncompressed size alone; the compressed size still tells the bytes really
  // written.
  last().stated_size = size;
  return *this;
}

ZipBuilder& ZipBuilder::comment(std::string_view comment) {
  comment_ = comment;
  return *this;
}

ZipBuilder& ZipBuilder::stub(std::string_view program) {
  stub_ = program;
  // Offsets count from the end of the stub: after a 100-byte stub the first member is stated at 0,
  // while stub_with_file_offsets() states it at 100. The later of the two calls wins.
  stub_offsets_from_file_ = false;
  return *this;
}

ZipBuilder& ZipBuilder::stub_with_file_offsets(std::string_view program) {
  stub_ = program;
  stub_offsets_from_file_ = true;
  return *this;
}

ZipBuilder& ZipBuilder::zip64() {
  zip64_ = true;
  return *this;
}

std::string ZipBuilder::bytes() const {
  std::string out = stub_;
  std::vector<Written> written(members_.size());
  // The members must go first, since this loop fills the records that the directory loop reads.
  for (std::size_t i = 0; i < members_.size(); ++i) write_member(out, members_[i], written[i]);
  const std::uint64_t directory_start = out.size();
  for (std::size_t i = 0; i < members_.size(); ++i) write_entry(out, members_[i], written[i]);
  write_end(out, directory_start, out.size() - directory_start);
  return out;
}

void ZipBuilder::write_member(std::string& out, const Member& member, Written& written) const {
  const std::string deflated_contents = member.deflate ? deflated(member.contents) : std::string();
  const std::string_view data = member.deflate ? deflated_contents : member.contents;
  // Taken before the record's first byte is appended, so it points at the record's start.
  written.local_header = stated(out.size());
  written.crc32 = member.stated_crc32.value_or(crc32_of(member.contents));
  written.compressed_size = data.size();
  written.size = member.stated_size.value_or(member.contents.size());
  const bool descriptor = (member.flags & kDataDescriptorFlag) != 0;
  std::string extra;
  // With a descriptor the sizes follow the data instead, so the local record needs no ZIP64 field
  // for them.
  if (zip64_ && !descriptor) {
    put16(extra, kZip64ExtraId);
    // Two 8-byte sizes make 16; the directory's field adds the 8-byte offset and states 24.
    put16(extra, 16);
    put64(extra, written.size);
    put64(extra, written.compressed_size);
  }
  put32(out, 0x04034B50);
  put16(out, zip64_ ? 45 : 20);
  put16(out, member.flags);
  put16(out, member.method);
  put16(out, 0);
  put16(out, kDosDate);
  if (descriptor) {
    // Zeros stand in for the checksum and both sizes until the descriptor; the directory entry
    // still gets the settled values.
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
  } else {
    put32(out, written.crc32);
    put32(out, zip64_ ? kSaturated32 : written.compressed_size);
    put32(out, zip64_ ? kSaturated32 : written.size);
  }
  put16(out, member.name.size());
  put16(out, extra.size());
  out += member.name;
  out += extra;
  out += data;
  if (descriptor) {
    put32(out, 0x08074B50);
    put32(out, written.crc32);
    // ZIP64 widens the descriptor's sizes to 8 bytes each, as nothing else in the local record
    // gives them.
    put(out, written.compressed_size, zip64_ ? 8 : 4);
    put(out, written.size, zip64_ ? 8 : 4);
  }
}

void ZipBuilder::write_entry(std::string& out, const Member& member, const Written& written) const {
  std::string extra;
  if (zip64_) {
    put16(extra, kZip64ExtraId);
    put16(extra, 24);
    put64(extra, written.size);
    put64(extra, written.compressed_size);
    put64(extra, written.local_header);
  }
  put32(out, 0x02014B50);
  put16(out, 20);  // made by: MS-DOS, version 2.0
  put16(out, zip64_ ? 45 : 20);
  put16(out, member.flags);
  put16(out, member.method);
  put16(out, 0);
  put16(out, kDosDate);
  put32(out, written.crc32);
  put32(out, zip64_ ? kSaturated32 : written.compressed_size);
  put32(out, zip64_ ? kSaturated32 : written.size);
  put16(out, member.name.size());
  put16(out, extra.size());
  put16(out, 0);  // comment
  put16(out, 0);  // disk
  put16(out, 0);  // internal attributes
  put32(out, 0);  // external attributes
  put32(out, zip64_ ? kSaturated32 : written.local_header);
  out += member.name;
  out += extra;
}

void ZipBuilder::write_end(std::string& out, std::uint64_t directory_start,
                           std::uint64_t directory_length) const {
  const std::uint64_t entries = members_.size();
  const std::uint64_t stated_start = stated(directory_start);
  if (zip64_) {
    // Noted before the record is written, because the locator after it must point back to its
    // start.
    const std::uint64_t record = stated(out.size());
    put32(out, 0x06064B50);
    // The fields that follow add up to it: 2 + 2 + 4 + 4 + 4 × 8 = 44. A field added or widened
    // changes this number.
    put64(out, 44);  // the record's length after this field
    put16(out, 45);
    put16(out, 45);
    put32(out, 0);
    put32(out, 0);
    put64(out, entries);
    put64(out, entries);
    put64(out, directory_length);
    put64(out, stated_start);
    put32(out, 0x07064B50);
    put32(out, 0);
    put64(out, record);
    put32(out, 1);
  }
  put32(out, 0x06054B50);
  put16(out, 0);
  put16(out, 0);
  put16(out, zip64_ ? kSaturated16 : entries);
  put16(out, zip64_ ? kSaturated16 : entries);
  put32(out, zip64_ ? kSaturated32 : directory_length);
  put32(out, zip64_ ? kSaturated32 : stated_start);
  put16(out, comment_.size());
  out += comment_;
}

std::uint64_t ZipBuilder::stated(std::uint64_t offset) const {
  // The output begins with the stub, so an offset taken from its size is at least the stub's
  // length and the subtraction cannot wrap.
  return stub_offsets_from_file_ ? offset : offset - stub_.size();
}

}  // namespace zambro
