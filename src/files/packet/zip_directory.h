// The central directory of a ZIP archive, found from the archive's end and walked entry by
// entry, as a reader that looks for one member needs it: nothing of the directory is kept but
// the entry at hand, so a directory of any length costs the same memory.
//
// The end record is searched back from the file's end over the longest comment an archive may
// carry. When a zip64 locator stands before it, the zip64 end record gives the directory's
// place, size and count instead, and an entry's zip64 extra field the sizes and the offset
// that its 32-bit fields leave at FFFFFFFFh. Bytes before the archive (a self-extracting
// program in front) are allowed for as the archive's end shows them: the directory ends where
// its end record (or zip64 end record) stands, so the gap between that and where the records
// say it ends is the length of what was put in front, and every offset is moved by it. An
// archive whose offsets were corrected for the stub shows no gap and is read as it is.
//
// Whatever contradicts itself or the file is a Fault (see files/packet/fault_sites.h): no end
// record (the file is cut short, or no ZIP archive), a directory that would lie outside the
// file or past its end record, an entry that is not one or runs past the directory's end, a
// count of entries that the directory does not hold, and an archive split over several disks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "files/packet/archive_bytes.h"

namespace zambro {

// One member as the central directory describes it.
struct ZipEntry {
  // General-purpose flag bits that concern a reader.
  static constexpr std::uint16_t kEncryptedFlag = 0x0001;
  static constexpr std::uint16_t kStrongEncryptionFlag = 0x0040;

  // The member's name as the archive spells it, cut to its first kKeptNameLength bytes, which
  // is enough to tell and to show it.
  static constexpr std::size_t kKeptNameLength = 64;
  std::string name;
  std::size_t name_length = 0;  // of the whole name
  std::uint16_t flags = 0;
  std::uint16_t method = 0;
  std::uint32_t crc32 = 0;
  std::uint64_t compressed_size = 0;
  std::uint64_t size = 0;
  // Where the member's local header stands in the file, bytes in front of the archive counted.
  std::uint64_t local_header = 0;

  bool whole_name_kept() const { return name_length == name.size(); }
};

class ZipDirectory {
 public:
  // Finds the directory; its first entry is read by the first next_entry().
  explicit ZipDirectory(ArchiveBytes& bytes);

  // The next entry in the directory's order; nullopt after the last, once the count of entries
  // that the end record states has been found.
  std::optional<ZipEntry> next_entry();

  // Where the directory starts in the file: the members' local headers and data lie before it.
  std::uint64_t start() const { return start_; }

 private:
  void read_end_record(std::uint64_t place);
  void read_zip64_end_record(std::uint64_t locator);
  void place_directory(std::uint64_t offset, std::uint64_t length, std::uint64_t end);
  void read_zip64_fields(std::uint64_t extra, std::size_t extra_length, ZipEntry& entry,
                         std::uint64_t& disk);

  ArchiveBytes& bytes_;
  std::uint64_t start_ = 0;
  std::uint64_t end_ = 0;
  // Added to every offset the records state: the length of what stands before the archive.
  std::uint64_t front_ = 0;
  std::uint64_t stated_entries_ = 0;
  bool zip64_ = false;
  std::uint64_t next_ = 0;
  std::uint64_t entries_walked_ = 0;
};

// Where the end record of a ZIP directory stands in the file: searched back from the end over
// the longest comment, the one nearest the end whose comment reaches the end exactly, else the
// one nearest the end whose comment fits in the file (bytes after an archive are tolerated).
// nullopt when there is none.
std::optional<std::uint64_t> find_end_record(ArchiveBytes& bytes);

}  // namespace zambro
