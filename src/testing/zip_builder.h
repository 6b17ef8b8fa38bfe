// Builds the bytes of a ZIP archive for a test: the QWK packets a host sends and the forms that
// real archivers give them, each made on purpose, so that the packet reader's tests need no
// archive from outside.
//
// Members are deflated by zlib unless stored() follows their add(); each gets a local header,
// its data and an entry in the central directory, whose end record closes the archive. Every
// trait and every fault is one call: a data descriptor (general-purpose flag bit 3, zeros in
// the local header), a claimed method with the bytes left as given, the encryption flag, a CRC-32
// or a size that differs from the contents, an archive comment, a program in front (a
// self-extracting archive's stub, with offsets counted from the archive or from the file) and
// zip64 records and extra fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zambro {

class ZipBuilder {
 public:
  // Adds a member of that name (as the archive spells it) and contents, deflated.
  ZipBuilder& add(std::string_view name, std::string contents);

  // These change the member added last.
  ZipBuilder& stored();
  // Claims compression method `method` (12 bzip2, 14 LZMA, ...) and holds the contents as its
  // compressed bytes, as they are.
  ZipBuilder& method(std::uint16_t method);
  // Writes the sizes and the CRC-32 in a data descriptor after the data, leaving zeros in the
  // local header, as a writer that streams its output does.
  ZipBuilder& with_data_descriptor();
  // Sets the encryption flag (bit 0); the bytes stay as they are.
  ZipBuilder& encrypted();
  // States this CRC-32, or this uncompressed size, instead of the contents' own.
  ZipBuilder& stated_crc32(std::uint32_t crc32);
  ZipBuilder& stated_size(std::uint64_t size);

  // These change the archive.
  ZipBuilder& comment(std::string_view comment);
  // Puts `program` in front of the archive, its offsets counted from the archive's start, as
  // a stub put before a finished archive leaves them; or counted from the file's start, as an
  // archiver that corrects them does.
  ZipBuilder& stub(std::string_view program);
  ZipBuilder& stub_with_file_offsets(std::string_view program);
  // Writes every size and offset in zip64 extra fields (their 32-bit fields FFFFFFFFh) and
  // ends with a zip64 end record and its locator before the end record, whose counts and
  // offsets are saturated too.
  ZipBuilder& zip64();

  std::string bytes() const;

 private:
  struct Member {
    std::string name;
    std::string contents;
    std::uint16_t method = 8;
    bool deflate = true;  // false: the contents are the data as they are
    std::uint16_t flags = 0;
    std::optional<std::uint32_t> stated_crc32;
    std::optional<std::uint64_t> stated_size;
  };
  struct Written;

  Member& last();
  // An offset in the output as the records state it: from the archive's start or the file's.
  std::uint64_t stated(std::uint64_t offset) const;
  void write_member(std::string& out, const Member& member, Written& written) const;
  void write_entry(std::string& out, const Member& member, const Written& written) const;
  void write_end(std::string& out, std::uint64_t directory_start,
                 std::uint64_t directory_length) const;

  std::vector<Member> members_;
  std::string comment_;
  std::string stub_;
  bool stub_offsets_from_file_ = false;
  bool zip64_ = false;
};

}  // namespace zambro
