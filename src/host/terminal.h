// The operator's terminal for the length of a run: raw mode while the run lasts, the modes and
// the restore sequence given back at its end, and the terminal's size. A terminal is
// process-wide state by nature, so it lives here in the host and nowhere in the core.
//
// Another program may share the terminal (a pager that reads the run's standard output sets
// modes of its own): the modes found at the start are given back, at the end, at a stop and in
// the crash restore, only while the terminal still has the raw mode the run set. Otherwise
// they are the other program's now, and it gives back the ones it found.
//
// A crash (on POSIX SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS or SIGABRT raised by a
// fault of the program, see crash_restore_posix.h) while a Terminal is alive puts the terminal
// back too, with async-signal-safe calls only, before the default action ends the process: a
// crash must not leave the operator's shell without echo.
#pragma once

#include <memory>

#include "host/terminal/terminal_size.h"

namespace zambro {

class Terminal {
 public:
  // Puts the terminal in raw mode (raw_mode_posix.h on POSIX): no echo, no line editing, Ctrl-C
  // and Ctrl-\ arrive as the bytes 03h and 1Ch, no flow control, no output processing (the
  // display writes CR LF itself); a read returns each byte as it comes. Arms the crash restore.
  // Does nothing when input_fd is not a terminal. REQUIRES: output_fd writes to input_fd's
  // terminal.
  explicit Terminal(int input_fd = 0, int output_fd = 1);
  // Writes kRestoreSequence, restores the saved terminal modes (while the terminal still has the
  // run's raw mode) and disarms the crash restore.
  ~Terminal();
  // The run has ended by a signal: the terminal is given back without waiting for it, since
  // nobody may be reading it. The restore sequence goes out as far as the terminal takes it
  // within 100 ms, and the modes are restored at once rather than after the output drained.
  void stop_waiting() { waiting_ = false; }

  // For a stop of the program in the middle of the run (Ctrl-Z): give_back() restores the saved
  // modes (while the terminal still has the run's raw mode), as the shell expects them while the
  // program is stopped; take_again() puts the terminal in raw mode again once it continues. The
  // restore sequence is the display's to write. Both do nothing when input_fd is no terminal.
  void give_back();
  void take_again();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

 private:
  // What the platform keeps to give the terminal back; null when input_fd is no terminal.
  struct SavedModes;
  std::unique_ptr<SavedModes> saved_;
  bool waiting_ = true;
};

// True when the program's process group owns fd's terminal (the shell's foreground job), so
// that writing to it or setting its modes does not stop the program.
bool in_foreground(int fd);

// Drops what was typed at fd's terminal and not yet read, a half-typed line too: keys meant for
// the program must not run as a shell command after it. Does nothing when fd is no terminal.
void drop_typed_input(int fd);

// The terminal's size; 80 x 25 when the terminal does not tell.
TerminalSize terminal_size(int fd);

}  // namespace zambro
