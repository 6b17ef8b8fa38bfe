#include "files/line_writer.h"

#include <algorithm>
#include <utility>

#include "files/fault_sites.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr char kCarriageReturn = '\x0D';
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kTabStops = 255;

std::uint8_t column_after(std::uint8_t column, std::string_view bytes) {
  // Only what follows the last CR counts. The CRs are found front to back, each search starting
  // after the one before, so every byte is looked at once; find runs many bytes at a time, and
  // an item without a CR, the usual one, costs a single search.
  for (std::size_t cr = bytes.find(kCarriageReturn); cr != std::string_view::npos;
       cr = bytes.find(kCarriageReturn)) {
    column = 0;
    bytes.remove_prefix(cr + 1);
  }
  std::size_t printable = 0;
  for (const char c : bytes) printable += static_cast<unsigned char>(c) >= 0x20 ? 1 : 0;
  return static_cast<std::uint8_t>(column + printable);  // wraps from 255 to 0
}

}  // namespace

LineWriter::LineWriter(std::unique_ptr<OutputStream> stream) : stream_(std::move(stream)) {
  buffer_.reserve(kBufferSize);
}

void LineWriter::write_item(std::string_view bytes) {
  column_ = column_after(column_, bytes);
  append(bytes);
}

void LineWriter::end_line() {
  append(kLineEnd);
  column_ = 0;
}

void LineWriter::tab_to_column(int n) {
  static const std::string kBlanks(kTabStops, ' ');
  const int target = n <= 0 ? 0 : (n - 1) % kTabStops;
  if (column_ > target) end_line();
  append(std::string_view(kBlanks).substr(0, static_cast<std::size_t>(target - column_)));
  column_ = static_cast<std::uint8_t>(target);
}

void LineWriter::append(std::string_view bytes) {
  if (bytes.size() < kBufferSize - buffer_.size()) {
    buffer_.append(bytes);
    return;
  }
  while (!bytes.empty()) {
    const std::size_t room = kBufferSize - buffer_.size();
    const std::size_t taken = std::min(room, bytes.size());
    buffer_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (buffer_.size() == kBufferSize) write_out();
  }
}

void LineWriter::close() {
  if (truncation_pending_ || !buffer_.empty()) write_out();
  std::unique_ptr<OutputStream> stream = std::move(stream_);
  stream->close();
}

void LineWriter::write_out() {
  std::uint64_t start = 0;
  try {
    if (truncation_pending_) {
      stream_->truncate_to(0);
      truncation_pending_ = false;
    }
    start = stream_->position();
    const std::size_t written = stream_->write(buffer_.data(), buffer_.size());
    if (written < buffer_.size()) {
      throw Fault(fault_text::kDiskFull, files_fault_site::kWriteOut);
    }
    note_line_ends(start, buffer_);
    buffer_.clear();
  } catch (...) {
    // The file concerned is closed before the fault goes on; its buffered rest is lost.
    if (!truncation_pending_) cut_back_to_whole_line(start);
    stream_.reset();
    buffer_.clear();
    throw;
  }
}

void LineWriter::note_line_ends(std::uint64_t start, std::string_view reached) {
  if (reached.empty()) return;
  const std::size_t line_end = reached.rfind(kLineEnd);
  if (line_end != std::string_view::npos) {
    whole_lines_end_ = start + line_end + kLineEnd.size();
  } else if (file_ends_in_cr_ && reached.front() == kLineEnd.back()) {
    whole_lines_end_ = start + 1;
  }
  file_ends_in_cr_ = reached.back() == kCarriageReturn;
}

void LineWriter::cut_back_to_whole_line(std::uint64_t start) noexcept {
  try {
    const std::uint64_t end = stream_->position();
    const std::uint64_t reached = std::min<std::uint64_t>(end - start, buffer_.size());
    note_line_ends(start, std::string_view(buffer_).substr(0, static_cast<std::size_t>(reached)));
    if (whole_lines_end_ < end) stream_->truncate_to(whole_lines_end_);
  } catch (...) {
    // The write-out's fault is the one the operator needs to see.
  }
}

}  // namespace zambro
