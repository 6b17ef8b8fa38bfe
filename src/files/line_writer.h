// Writes a text file item by item, with CR LF line ends and tab stops by column.
//
// Bytes go out unchanged. The column counts the bytes of 20h and above written since the last
// CR in one byte, so it runs on from 255 to 0, and tab stops repeat every 255 columns. That
// wrap is part of the file's layout: after an item of 256 bytes or more, a report row's next
// field lands where the one-byte count puts it, in every report this program writes, and a tab
// never needs more than 254 blanks. An existing file keeps its old contents until the first
// bytes are written out; a file that is closed without anything written is cut to zero length.
// Nothing is added at the close, no Ctrl-Z either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
  void write_out();

  std::unique_ptr<OutputStream> stream_;
  std::string buffer_;
  bool truncation_pending_ = true;
  std::uint8_t column_ = 0;
};

}  // namespace zambro
