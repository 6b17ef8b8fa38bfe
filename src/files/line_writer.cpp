#include "files/line_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "files/column_layout.h"
#include "files/fault_sites.h"
#include "text/fault.h"
#include "text/short_copy.h"

namespace zambro {
namespace {

constexpr char kCarriageReturn = '\x0D';

}  // namespace

LineWriter::LineWriter(std::unique_ptr<OutputStream> stream)
    : stream_(std::move(stream)), buffer_(std::make_unique<char[]>(kBufferSize)) {}

void LineWriter::put(std::string_view bytes) {
  // An empty view may hold no address at all, which copy_short then does not touch.
  copy_short(buffer_.get() + buffered_, bytes.data(), bytes.size());
  buffered_ += bytes.size();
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
  // Fixed at compile time: an allocation here, between the pieces of a line, could run out of
  // memory with half the line buffered, which the close would then write out.
  static constexpr std::array<char, kTabStops> kBlanks = [] {
    std::array<char, kTabStops> blanks{};
    blanks.fill(' ');
    return blanks;
  }();
  const TabMove move = file_tab_move(column_, n);
  if (move.ends_line) end_line();
  append(std::string_view(kBlanks.data(), static_cast<std::size_t>(move.blanks)));
  column_ = static_cast<std::uint8_t>(move.column_reached);
}

void LineWriter::write_laid_out(std::span<const std::string_view> pieces, std::uint8_t column) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  if (size < kBufferSize - buffered_) {
    // The usual row: one test of the room for all its pieces.
    for (const std::string_view piece : pieces) put(piece);
  } else {
    for (const std::string_view piece : pieces) append(piece);
  }
  column_ = column;
}

void LineWriter::append(std::string_view bytes) {
  // Strictly less, so that bytes that would fill the buffer exactly go through the loop, which
  // writes it out; between calls there is always room for at least one byte.
  if (bytes.size() < kBufferSize - buffered_) {
    put(bytes);
    return;
  }
  while (!bytes.empty()) {
    const std::size_t room = kBufferSize - buffered_;
    const std::size_t taken = std::min(room, bytes.size());
    put(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (buffered_ == kBufferSize) write_out();
  }
}

void LineWriter::close() {
  if (truncation_pending_ || buffered_ != 0) write_out();
  std::unique_ptr<OutputStream> stream = std::move(stream_);
  stream->close();
}

void LineWriter::write_out() {
  std::uint64_t start = 0;
  try {
    if (truncation_pending_) {
      stream_->truncate_to(0);
      // Cleared only once the cut has worked, so that after a failed one the handler below leaves
      // the old contents alone.
      truncation_pending_ = false;
    }
    start = stream_->position();
    const std::size_t written = stream_->write(buffer_.get(), buffered_);
    if (written < buffered_) {
      throw Fault(fault_text::kDiskFull, files_fault_site::kWriteOut);
    }
    note_line_ends(start, buffered());
    buffered_ = 0;
  } catch (...) {
    // The file concerned is closed before the fault goes on; its buffered rest is lost.
    if (!truncation_pending_) cut_back_to_whole_line(start);
    stream_.reset();
    buffered_ = 0;
    throw;
  }
}

void LineWriter::note_line_ends(std::uint64_t start, std::string_view reached) {
  if (reached.empty()) return;
  const std::size_t line_end = reached.rfind(kLineEnd);
  if (line_end != std::string_view::npos) {
    whole_lines_end_ = start + line_end + kLineEnd.size();
  } else if (file_ends_in_cr_ && reached.front() == kLineEnd.back()) {
    // The CR went out last time and its LF leads this time: with start at 65,536 the whole lines
    // now end at 65,537.
    whole_lines_end_ = start + 1;
  }
  file_ends_in_cr_ = reached.back() == kCarriageReturn;
}

void LineWriter::cut_back_to_whole_line(std::uint64_t start) noexcept {
  try {
    const std::uint64_t end = stream_->position();
    const std::uint64_t reached = std::min<std::uint64_t>(end - start, buffered_);
    note_line_ends(start, buffered().substr(0, static_cast<std::size_t>(reached)));
    if (whole_lines_end_ < end) stream_->truncate_to(whole_lines_end_);
  } catch (...) {
    // The write-out's fault is the one the operator needs to see.
  }
}

}  // namespace zambro
