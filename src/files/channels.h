// The numbered text-file channels 1 to 255. A channel is free until it is opened on a file for
// reading or for writing, and free again once closed; the destructor closes every open channel,
// so buffered output reaches its file whichever way the run ends.
//
// Every failure is a zambro::Fault carrying the operator's message: a channel outside 1 to 255
// or not open "Bad file name or number", one already open "File already open", the wrong
// direction "Bad file mode" (or "Input past end of file" for reading a writing channel), and the
// file system's refusals. A fault that concerns a channel's file names that file as opened, and
// a fault while reading it the line being read (the first line is 1). A file is opened for writing
// only when no other channel holds it, under whatever name: the identity on disk decides, not the
// spelling; and only where write_target.h allows it, which names the file in its refusal, and
// locked against other runs until it is closed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "files/file_system.h"
#include "files/input_opener.h"
#include "files/line_reader.h"
#include "files/line_writer.h"
#include "files/path_name.h"
#include "files/write_target.h"
#include "text/fault.h"

namespace zambro {

class Channels {
 public:
  static constexpr int kFirst = 1;
  static constexpr int kLast = 255;

  explicit Channels(FileSystem& fs);
  ~Channels();
  Channels(const Channels&) = delete;
  Channels& operator=(const Channels&) = delete;

  // Every file opened for reading from now on calls `look` as it is read (see ReadingLook).
  void set_reading_look(ReadingLook look) { reading_look_ = std::move(look); }

  // Returns the native path of the file it opened. A bare string is a typed name. `opener`
  // turns the file into the bytes read (input_opener.h); a fault while reading a member of the
  // file names the member as well.
  std::string open_for_reading(const PathName& name, int channel,
                               InputOpener opener = open_file_itself);
  std::string open_for_reading(std::string_view typed, int channel) {
    return open_for_reading(PathName::typed(typed), channel);
  }
  // The member of its file that the channel reads, as the archive spells it; "" when it reads
  // the file's own bytes or is not open.
  std::string_view member(int channel) const;
  // Creates a missing file; an existing one keeps its contents until the first write-out. The
  // `kept` files are refused as targets whatever name leads to them, and so are the program's
  // own outputs; a file that another run holds locked is left to it (see write_target.h).
  // Returns the native path of the file it opened.
  std::string open_for_writing(const PathName& name, int channel,
                               std::span<const KeptFile> kept = {});
  std::string open_for_writing(std::string_view typed, int channel,
                               std::span<const KeptFile> kept = {}) {
    return open_for_writing(PathName::typed(typed), channel, kept);
  }
  // Leaves a channel that is not open alone. The channel is free afterwards even when the final
  // write-out faults.
  void close(int channel);
  // Closes every channel, then throws the first fault met, if any.
  void close_all();

  std::string read_line(int channel);
  // The next line into `line`, reusing its storage (see LineReader).
  void read_line(int channel, std::string& line);
  bool end_of_file(int channel);

  void write_item(int channel, std::string_view text);
  void end_line(int channel);
  void tab_to_column(int channel, int n);
  // See LineWriter::write_laid_out.
  void write_laid_out(int channel, std::span<const std::string_view> pieces, std::uint8_t column);

 private:
  struct Slot {
    std::unique_ptr<LineReader> reader;
    std::unique_ptr<LineWriter> writer;
    std::string path;     // as opened, for the faults that concern the file
    std::string member;   // of the file, when the reader reads one (see input_opener.h)
    long lines_read = 0;  // so that a fault while reading names the line being read
    bool is_open() const { return reader != nullptr || writer != nullptr; }
  };

  Slot& free_slot(int channel, FaultLocation site);
  void check_not_open_elsewhere(const std::string& native_path) const;
  LineReader& reader(int channel, std::string_view wrong_mode_message, FaultLocation site);
  LineWriter& writer(int channel, FaultLocation site);
  const Slot& open_slot(int channel, FaultLocation site) const;
  // Runs an operation on the channel's file; its fault concerns that file, and a fault that
  // closed the file frees the channel.
  template <typename Operation>
  auto freeing_on_fault(int channel, Operation operation) -> decltype(operation());
  // The same for reading the channel's file: its fault names the line being read.
  template <typename Operation>
  auto reading(int channel, Operation operation) -> decltype(operation());
  void free_if_broken(int channel);

  FileSystem& fs_;
  ReadingLook reading_look_;
  std::array<Slot, kLast + 1> slots_;  // index 0 stays unused
};

}  // namespace zambro
