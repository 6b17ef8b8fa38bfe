/*
 * Splits a stream into raw lines through one buffer. Before the first Ctrl-Z, next() has
 * read_text_line build the text beside the kept bytes; after it, read_to_line_feed looks for LFs
 * alone. Both refill through available() and store through keep(), which applies the line limit.
 * The buffer position and the Ctrl-Z state carry over from one call to the next.
 */
#include "files/raw_line_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "files/fault_sites.h"
#include "files/line_byte_scan.h"
#include "text/byte_string.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr char kNul = '\x00';
constexpr char kLineFeed = '\x0A';
constexpr char kEndOfText = '\x1A';  // Ctrl-Z

void clear(RawLine& line) {
  line.bytes.clear();
  line.body = 0;
  line.text.clear();
  line.read = false;
  line.line_feed = false;
  line.cut = false;
  line.lone_cr = false;
  line.holds_nul = false;
}

}  // namespace

RawLineReader::RawLineReader(std::unique_ptr<InputStream> stream)
    : stream_(std::move(stream)), buffer_(new char[kBufferSize]) {}

bool RawLineReader::next(RawLine& line) {
  clear(line);
  raw_size_ = 0;
  if (!available()) return false;
  if (past_ctrl_z_) {
    read_to_line_feed(line);
    line.body = line.bytes.size();
  } else {
    read_text_line(line);
  }
  return true;
}

// Whether a byte is left, reading more when the buffer is used up.
bool RawLineReader::available() {
  if (position_ < filled_) return true;
  if (physical_end_) return false;
  // A refill overwrites the buffer from its start, so pointers taken before this call no longer
  // show the same bytes; callers take theirs anew from position_.
  position_ = 0;
  filled_ = stream_->read(buffer_.get(), kBufferSize);
  physical_end_ = filled_ == 0;
  return !physical_end_;
}

void RawLineReader::keep(const char* first, const char* last, RawLine& line) {
  const auto size = static_cast<std::size_t>(last - first);
  // Counts the dropped bytes too. With 65,530 bytes kept, a run of 10 adds 10 here, but only 6 are
  // stored and the line is cut.
  raw_size_ += size;
  const std::size_t room = kLineLimit - std::min(kLineLimit, line.bytes.size());
  if (size > room) line.cut = true;
  line.bytes.append(first, std::min(size, room));
}

// A line before the first Ctrl-Z, as the line reader splits it, every byte kept.
void RawLineReader::read_text_line(RawLine& line) {
  line.read = true;
  for (;;) {
    if (!available()) {
      line.body = line.bytes.size();
      return;
    }
    const char* const run = buffer_.get() + position_;
    const char* const end = buffer_.get() + filled_;
    const char* const stop = find_line_byte(run, end);
    if (line.text.size() + static_cast<std::size_t>(stop - run) > kMaxStringLength) {
      throw Fault(fault_text::kLineTooLong, files_fault_site::kReadLine)
          .explain("the line is longer than 32,767 bytes");
    }
    keep(run, stop, line);
    line.text.append(run, stop);
    position_ = static_cast<std::size_t>(stop - buffer_.get());
    // Here stop is one past the filled bytes and must not be read; the line goes on after a
    // refill.
    if (stop == end) continue;
    const char special = *stop;
    if (special == kNul) {
      const char* const text = skip_nuls(stop, end);
      keep(stop, text, line);
      line.holds_nul = true;
      position_ = static_cast<std::size_t>(text - buffer_.get());
      continue;
    }
    line.body = line.bytes.size();
    if (special == kEndOfText) {
      // The line reader reads no line at a Ctrl-Z that starts a line; NULs before it make one.
      line.read = raw_size_ > 0;
      past_ctrl_z_ = true;
      // position_ still stands at the Ctrl-Z, so it is kept along with what follows.
      read_to_line_feed(line);
      if (!line.read) line.body = line.bytes.size();
      return;
    }
    ++position_;
    if (special == kLineFeed) {
      keep(stop, stop + 1, line);
      line.line_feed = true;
      return;
    }
    keep(stop, stop + 1, line);  // the CR
    // The CR may be the buffer's last byte; available() then refills, and the LF is found at
    // position_ 0, not at stop + 1.
    if (available() && buffer_[position_] == kLineFeed) {
      const char* const line_feed = buffer_.get() + position_;
      keep(line_feed, line_feed + 1, line);
      ++position_;
      line.line_feed = true;
      return;
    }
    line.lone_cr = true;
    return;
  }
}

// The rest of a raw line that the line reader does not read, up to and including its LF.
void RawLineReader::read_to_line_feed(RawLine& line) {
  while (available()) {
    const char* const run = buffer_.get() + position_;
    const auto left = filled_ - position_;
    const void* const found = std::memchr(run, kLineFeed, left);
    const char* const stop = found != nullptr ? static_cast<const char*>(found) + 1 : run + left;
    keep(run, stop, line);
    position_ += static_cast<std::size_t>(stop - run);
    if (found != nullptr) {
      line.line_feed = true;
      return;
    }
  }
}

}  // namespace zambro
