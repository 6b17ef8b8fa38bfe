#include "files/packet/archive_bytes.h"

#include <algorithm>
#include <string>

#include "files/packet/fault_sites.h"
#include "files/packet/packet_fault.h"
#include "text/fault.h"

namespace zambro {
namespace {

// Enough for some fifty directory entries of short names, few enough that reading ahead never
// costs much of a member's bytes.
constexpr std::size_t kReadAhead = 4096;

[[noreturn]] void fail_past_end(std::string_view what) {
  fail_packet(
      fault_text::kDeviceIoError, packet_fault_site::kBeyondEnd,
      std::string("the packet is damaged: ").append(what).append(" would lie past its end"));
}

}  // namespace

ArchiveBytes::ArchiveBytes(InputStream& stream)
    : stream_(stream),
      size_(stream.size().value_or(0)),
      window_(std::make_unique<char[]>(kLongestStretch)) {}

std::string_view ArchiveBytes::at(std::uint64_t offset, std::size_t count, std::string_view what) {
  if (!holds(offset, count)) fail_past_end(what);
  const bool in_window = offset >= window_start_ && offset - window_start_ <= window_length_ &&
                         count <= window_length_ - (offset - window_start_);
  if (!in_window) fill(offset, count, what);
  return {window_.get() + (offset - window_start_), count};
}

void ArchiveBytes::fill(std::uint64_t offset, std::size_t count, std::string_view what) {
  const std::size_t wanted = static_cast<std::size_t>(
      std::min<std::uint64_t>(std::max(count, kReadAhead), size_ - offset));
  window_length_ = 0;
  window_start_ = offset;
  stream_.seek(offset);
  while (window_length_ < wanted) {
    const std::size_t got = stream_.read(window_.get() + window_length_, wanted - window_length_);
    if (got == 0) break;
    window_length_ += got;
  }
  // A file that has shrunk since its length was taken ends before the stretch.
  if (window_length_ < count) fail_past_end(what);
}

}  // namespace zambro
