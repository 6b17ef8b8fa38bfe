// Reads a text file as `patch` sees its lines, split at LF with every byte kept, and tells for
// each how the line reader (line_reader.h) reads it, so that a writer of a patch can show the
// file's own bytes and still find the lines that the run read and numbered.
//
// A raw line is the bytes up to and including an LF, or up to the file's physical end. Of a line
// before the file's first Ctrl-Z, its body is what comes before its end as the line reader sees
// that end: CR LF, LF, a lone CR, a Ctrl-Z with whatever follows it on the raw line, or nothing
// at the physical end; its text is the body without NULs, the line as the run read it. A raw
// line that starts with the Ctrl-Z, and every raw line after it, the line reader never reads.
//
// A lone CR ends a line for the line reader but not for patch, so the two see different lines
// from there on: the line that a lone CR ends says so, and the next reading goes on after the CR
// as the line reader does, no longer as patch would. Bytes are
// kept up to kLineLimit a line (a line's text is at most the string limit, but NULs and what
// follows a Ctrl-Z have no bound); a longer raw line is read to its end and says it was cut.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "files/file_system.h"

namespace zambro {

struct RawLine {
  std::string bytes;       // the raw line, its end included; its first kLineLimit bytes when cut
  std::size_t body = 0;    // how many of them come before the line reader's end; all when unread
  std::string text;        // the body without NULs, for a line the line reader reads; else empty
  bool read = false;       // the line reader reads it: it comes before the first Ctrl-Z
  bool line_feed = false;  // it ends at an LF, as patch needs a line to end
  bool cut = false;        // longer than the limit
  bool lone_cr = false;    // the line reader ends it at a CR that no LF follows
  bool holds_nul = false;  // its body holds NULs, so its text is not its bytes

  // The line reader's line end and what follows it on the raw line: "\r\n", "\n", "\r", ""
  // at the physical end, or a Ctrl-Z and the bytes after it; "" for a line it does not read.
  // REQUIRES: !cut
  std::string_view end() const { return std::string_view(bytes).substr(body); }
};

class RawLineReader {
 public:
  static constexpr std::size_t kLineLimit = std::size_t{1} << 16;

  explicit RawLineReader(std::unique_ptr<InputStream> stream);

  // The next raw line into `line`, reusing its storage; false at the file's physical end. A
  // line whose text would pass the string limit is the line reader's fault, "Line longer than
  // 32767 bytes".
  bool next(RawLine& line);

 private:
  bool available();
  void keep(const char* first, const char* last, RawLine& line);
  void read_text_line(RawLine& line);
  void read_to_line_feed(RawLine& line);

  static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

  std::unique_ptr<InputStream> stream_;
  std::unique_ptr<char[]> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::size_t raw_size_ = 0;  // of the line being read, cut or not
  bool physical_end_ = false;
  bool past_ctrl_z_ = false;
};

}  // namespace zambro
