// Writes a text file item by item, with CR LF line ends and tab stops by column
// (column_layout.h).
//
// Bytes go out unchanged. The column counts the bytes of 20h and above written since the last
// CR in one byte, so it runs on from 255 to 0, and tab stops repeat every 255 columns. That
// wrap is part of the file's layout: after an item of 256 bytes or more, a report row's next
// field lands where the one-byte count puts it, in every report this program writes, and a tab
// never needs more than 254 blanks. An existing file keeps its old contents until the first
// bytes are written out; a file that is closed without anything written is cut to zero length.
// Nothing is added at the close, no Ctrl-Z either. A write-out that fails, or that the medium
// takes only in part, first cuts the file back to the end of its last whole line (just after the
// last CR LF that reached it), so that a report keeps whole rows only; the fault then goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace zambro {

class LineWriter {
 public:
  explicit LineWriter(std::unique_ptr<OutputStream> stream);

  // Each of these throws the stream's fault, or "Disk full" when the medium takes fewer bytes
  // than asked; the file is then closed without its buffered rest (see is_open).
  // REQUIRES: is_open()
  void write_item(std::string_view bytes);
  // REQUIRES: is_open()
  void end_line();
  // Moves to column n (counted from 1): blanks forward, or a line end and blanks back.
  // REQUIRES: is_open()
  void tab_to_column(int n);
  // Writes pieces laid out ahead of time (column_layout.h) from the current column, which they
  // leave at `column`: the same bytes and column as writing their items one by one.
  // REQUIRES: is_open(); the pieces were laid out from the current column and end at `column`
  void write_laid_out(std::span<const std::string_view> pieces, std::uint8_t column);

  bool is_open() const { return stream_ != nullptr; }
  // REQUIRES: is_open()
  FileIdentity identity() const { return stream_->identity(); }
  // Writes out what is buffered and closes; is_open() is false afterwards, even on a fault.
  // REQUIRES: is_open()
  void close();

 private:
  static constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

  // Buffers bytes, writing out each full buffer; the column is the caller's to keep.
  void append(std::string_view bytes);
  // REQUIRES: the bytes fit the buffer's room
  void put(std::string_view bytes);
  std::string_view buffered() const { return {buffer_.get(), buffered_}; }
  void write_out();
  // Notes where the last whole line ends among the file's bytes, `reached` having just gone
  // out to it at position `start`.
  void note_line_ends(std::uint64_t start, std::string_view reached);
  // After a failed write-out that began at `start`: cuts the file to its last whole line.
  // Whatever goes wrong here gives way to the write-out's own fault.
  void cut_back_to_whole_line(std::uint64_t start) noexcept;

  std::unique_ptr<OutputStream> stream_;
  std::unique_ptr<char[]> buffer_;
  std::size_t buffered_ = 0;
  bool truncation_pending_ = true;
  std::uint8_t column_ = 0;
  std::uint64_t whole_lines_end_ = 0;  // the file's length up to its last CR LF
  bool file_ends_in_cr_ = false;       // so that a CR LF split by a write-out still counts
};

}  // namespace zambro
