// The bytes of an archive at any place, as its records are read: a stretch at a time from
// wherever the end record or the directory points. Every stretch is checked against the file's
// length before it is read, so that no offset or length that the archive states can lead a read
// past the file or make the reader allocate by its word: the one buffer has a fixed size, the
// longest record's. A miss reads a little ahead, so that walking a directory entry by entry
// costs one read for many entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "files/file_system.h"

namespace zambro {

class ArchiveBytes {
 public:
  // The longest stretch asked for at once: an end record with the longest comment.
  static constexpr std::size_t kLongestStretch = 22 + 65535;

  // The file's length is taken once, here.
  // REQUIRES: stream.size() has a value
  explicit ArchiveBytes(InputStream& stream);

  std::uint64_t size() const { return size_; }
  // Whether the file holds `count` bytes from `offset` on.
  bool holds(std::uint64_t offset, std::uint64_t count) const {
    return offset <= size_ && count <= size_ - offset;
  }
  // The `count` bytes at `offset`, valid until the next call. A stretch that the file does not
  // hold is the fault that the packet is damaged, `what` (a record, "its directory") lying past
  // its end; so is a file that ends before the length it had.
  // REQUIRES: count <= kLongestStretch
  std::string_view at(std::uint64_t offset, std::size_t count, std::string_view what);

 private:
  void fill(std::uint64_t offset, std::size_t count, std::string_view what);

  InputStream& stream_;
  std::uint64_t size_;
  std::unique_ptr<char[]> window_;
  std::uint64_t window_start_ = 0;
  std::size_t window_length_ = 0;
};

}  // namespace zambro
