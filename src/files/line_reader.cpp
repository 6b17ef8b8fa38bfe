#include "files/line_reader.h"

#include <utility>

#include "files/fault_sites.h"
#include "files/line_byte_scan.h"
#include "text/byte_string.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr char kNul = '\x00';
constexpr char kLineFeed = '\x0A';
constexpr char kCarriageReturn = '\x0D';
constexpr char kEndOfText = '\x1A';  // Ctrl-Z

[[noreturn]] void fail_line_too_long() {
  throw Fault(fault_text::kLineTooLong, files_fault_site::kReadLine)
      .explain("the line is longer than 32,767 bytes");
}

}  // namespace

LineReader::LineReader(std::unique_ptr<InputStream> stream, ReadingLook look)
    : stream_(std::move(stream)), look_(std::move(look)), buffer_(new Buffer) {}

std::string LineReader::read_line() {
  std::string line;
  read_line(line);
  return line;
}

void LineReader::read_line(std::string& line) {
  if (peek() < 0) throw Fault(fault_text::kInputPastEnd, files_fault_site::kReadLine);
  line.clear();
  for (;;) {
    if (position_ == filled_ && !refill()) return;
    const char* const run = buffer_->bytes + position_;
    const char* const stop = find_line_byte(run, run + (filled_ - position_));
    const auto run_length = static_cast<std::size_t>(stop - run);
    if (line.size() + run_length > kMaxStringLength) fail_line_too_long();
    line.append(run, run_length);
    position_ += run_length;
    if (position_ == filled_) continue;
    const char special = buffer_->bytes[position_];
    if (special == kNul) {
      take_among_nuls(line);
      continue;
    }
    if (special == kEndOfText) {
      more_data_ = false;
      return;
    }
    ++position_;
    if (special == kCarriageReturn) {
      if (peek() == kLineFeed) ++position_;
      return;
    }
    if (special == kLineFeed) return;
  }
}

// From a NUL on: NULs are dropped, a run of them passed over at once, and a byte between two
// NULs (text of two bytes a character, UTF-16) is taken in this loop rather than in a round of
// the reader's each. Plain text again goes back to the bulk scan.
void LineReader::take_among_nuls(std::string& line) {
  const char* const bytes = buffer_->bytes;
  const char* const end = bytes + filled_;
  const char* next = bytes + position_;
  while (next != end) {
    if (*next == kNul) {
      next = next + 1 != end && next[1] == kNul ? skip_nuls(next, end) : next + 1;
      continue;
    }
    if (*next == kCarriageReturn || *next == kLineFeed || *next == kEndOfText) break;
    if (line.size() == kMaxStringLength) fail_line_too_long();
    line.push_back(*next++);
    if (next != end && *next != kNul) break;
  }
  position_ = static_cast<std::size_t>(next - bytes);
}

bool LineReader::at_end() {
  return peek() < 0;
}

void LineReader::close() {
  more_data_ = false;
  std::unique_ptr<InputStream> stream = std::move(stream_);
  stream->close();
}

int LineReader::peek() {
  if (!more_data_) return -1;
  if (position_ == filled_ && !refill()) return -1;
  const char next = buffer_->bytes[position_];
  if (next == kEndOfText) {
    more_data_ = false;
    return -1;
  }
  // Through unsigned char, byte FFh becomes 255 and cannot be taken for the -1 of the end.
  return static_cast<unsigned char>(next);
}

bool LineReader::refill() {
  if (!more_data_) return false;
  position_ = 0;
  filled_ = 0;
  try {
    filled_ = stream_->read(buffer_->bytes, kBufferSize);
  } catch (...) {
    // The file concerned is closed before the fault goes on.
    more_data_ = false;
    stream_.reset();
    throw;
  }
  if (filled_ == 0) more_data_ = false;
  unlooked_bytes_ += filled_;
  if (look_ && unlooked_bytes_ >= kBufferSize) {
    unlooked_bytes_ -= kBufferSize;
    look_();
  }
  return filled_ != 0;
}

}  // namespace zambro
