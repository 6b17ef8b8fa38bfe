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
    if (line.size() + run_length > kMaxStringLength) {
      throw Fault(fault_text::kLineTooLong, files_fault_site::kReadLine)
          .explain("the line is longer than 32,767 bytes");
    }
    line.append(run, run_length);
    position_ += run_length;
    if (position_ == filled_) continue;
    const char special = buffer_->bytes[position_];
    if (special == kNul) {
      // Dropped, with every NUL that follows it in the buffer.
      const char* const bytes = buffer_->bytes;
      position_ = static_cast<std::size_t>(skip_nuls(bytes + position_, bytes + filled_) - bytes);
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
