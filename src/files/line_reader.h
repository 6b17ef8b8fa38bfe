// Reads a text file line by line, the way the BBS's files are written.
//
// A line ends at CR LF, at a lone CR or at a lone LF, each one line end. NUL bytes are dropped.
// The file ends at its physical end or at the first Ctrl-Z (1Ah), which is not taken; once met,
// the end stays for good. The last line needs no line end. No line may exceed the string limit:
// a longer one is a fault, met as soon as the limit is passed, so memory stays bounded whatever
// the file holds.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "files/file_system.h"

namespace zambro {

// Called by the reader once for every kBufferSize bytes it reads, whatever they hold, so that
// what happens outside the program (a signal, a stop, a typed break) is looked at while a long
// stretch of a file passes without a line that anybody waits for: a 1 GB file of comment lines,
// a file of NULs, one that never ends. It may throw to end the reading; the reader stays as it
// was before the call, the bytes read kept.
using ReadingLook = std::function<void()>;

class LineReader {
 public:
  // Bytes read from the file at a time: enough that a file of long comment lines costs few calls
  // into the system, little enough to stay in the processor's second-level cache.
  static constexpr std::size_t kBufferSize = std::size_t{256} * 1024;

  explicit LineReader(std::unique_ptr<InputStream> stream, ReadingLook look = {});

  // The next line without its end. Throws "Input past end of file" when nothing is left (left
  // unexplained: the caller knows what was due), and
  // the stream's fault when reading fails, after which the file is closed (see is_open).
  // REQUIRES: is_open()
  std::string read_line();
  // The same into `line`, whose storage is reused, so a loop over a file allocates nothing once
  // its longest line has been read. After a fault `line` holds some prefix of the line.
  // REQUIRES: is_open()
  void read_line(std::string& line);
  // True exactly when no byte is left before the physical end or a Ctrl-Z.
  // REQUIRES: is_open()
  bool at_end();

  bool is_open() const { return stream_ != nullptr; }
  // REQUIRES: is_open()
  FileIdentity identity() const { return stream_->identity(); }
  // REQUIRES: is_open()
  void close();

 private:
  // The next byte without taking it, or -1 at the end of the file.
  int peek();
  // Fills the buffer anew; false at the physical end.
  bool refill();
  // Appends the bytes from the NUL at position_ on, up to a line byte or plain text again.
  void take_among_nuls(std::string& line);

  // Page-aligned: the kernel copies from the page cache into it, and that copy is several times
  // slower on some processors when the destination stands at an odd offset within its page.
  struct alignas(4096) Buffer {
    char bytes[kBufferSize];
  };

  std::unique_ptr<InputStream> stream_;
  ReadingLook look_;
  // Read since the look was last called.
  std::size_t unlooked_bytes_ = 0;
  std::unique_ptr<Buffer> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool more_data_ = true;
};

}  // namespace zambro
