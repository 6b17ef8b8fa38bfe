// One member of a ZIP archive as a stream of its bytes, stored or inflated as it is read.
//
// The member's compressed bytes are read in order from the archive's own stream, a chunk of
// fixed size at a time, and inflated straight into the reader's buffer: a member of any size
// runs in the same memory, and nothing is unpacked to disk or held whole. What it yields is
// checked against the directory's entry. More bytes than the entry's size is a fault as soon as
// they are inflated, fewer is one at the end of the compressed data; the CRC-32 of all of them
// is compared before the read that hands out the last byte returns, so that a member shorter
// than the reader's buffer (a conference list in the line reader's) never yields a byte at all
// unless they all matched. close() reads on to the member's end first, so that a reader that
// stops early (a list is read only as far as its count) still has every byte checked.
//
// The stream reads only in order: size() is nullopt and seek is never asked for. Its identity
// is the archive's, the file that a write must not reach. A fault from the archive's stream
// passes through as it is; once a read has faulted, every further read raises that fault again
// and close only closes the archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "files/file_system.h"
#include "files/packet/zip_directory.h"

namespace zambro {

class MemberStream final : public InputStream {
 public:
  // Compressed bytes read from the archive at a time.
  static constexpr std::size_t kInputChunk = std::size_t{64} * 1024;

  // Reads `entry`, whose data begins `data_offset` bytes into `archive`.
  // REQUIRES: entry.method is stored (with equal sizes) or deflated; archive->size() has a
  // value
  MemberStream(std::unique_ptr<InputStream> archive, const ZipEntry& entry,
               std::uint64_t data_offset);
  ~MemberStream() override;
  MemberStream(const MemberStream&) = delete;
  MemberStream& operator=(const MemberStream&) = delete;

  // size() and seek() are InputStream's own: the stream reads only in order.
  std::size_t read(char* buffer, std::size_t size) override;
  FileIdentity identity() const override { return identity_; }
  void close() override;

 private:
  struct Inflation;

  std::size_t read_stored(char* buffer, std::size_t limit);
  std::size_t read_inflated(char* buffer, std::size_t limit);
  void take_compressed();
  void check(const char* bytes, std::size_t count);
  [[noreturn]] void fail_cut_short() const;
  void drain();

  std::unique_ptr<InputStream> archive_;
  FileIdentity identity_;
  ZipEntry entry_;
  std::unique_ptr<Inflation> inflation_;  // for a deflated member only
  std::uint64_t compressed_left_;
  std::uint64_t yielded_ = 0;
  std::uint32_t crc32_ = 0;
  bool crc_checked_ = false;
  bool compressed_end_ = false;  // the deflate stream's end has been met
  bool ended_ = false;           // every byte has been handed out and checked
  std::exception_ptr failure_;
};

}  // namespace zambro
