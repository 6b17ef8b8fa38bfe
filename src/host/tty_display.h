// The terminal display wired to the process's own terminal: frames go to a TtyOutput, frames
// are timed by a coarse monotonic clock, and present() and every changed() that a frame is due
// for first run the run-end check and repaint after a resize.
// changed() never waits for the terminal (see TerminalDisplay's try sink); present() does.
// REQUIRES: install_signal_handlers() ran, so that resizes are noticed.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "host/run_end_check.h"
#include "host/terminal/terminal_display.h"

namespace zambro {

// Where the frames go. While the run lasts each frame is written whole, and the run-end check
// ends a write that a terminal nobody reads holds (see write_all); a stop that a write in the
// background raised (SIGTTOU) stops the program there and then. Once the run has ended by a
// signal, stop_waiting() makes the last frames go out only as far as the terminal takes them
// at once: the end must not wait for a reader that may never come back.
class TtyOutput {
 public:
  TtyOutput(int fd, RunEndCheck run_end_check);

  void write(std::string_view bytes) const;
  // Writes what the terminal takes at once and answers how many bytes that was; after
  // stop_waiting() as write() does, answering all.
  std::size_t write_some(std::string_view bytes) const;
  void stop_waiting() { waiting_ = false; }
  int fd() const { return fd_; }
  const RunEndCheck& run_end_check() const { return run_end_check_; }

 private:
  // Runs after a write that a signal interrupted: the run-end check, and a stop that writing in
  // the background raised.
  void after_interruption() const;

  int fd_;
  RunEndCheck run_end_check_;
  bool waiting_ = true;
};

// Stops the program by `signal` and takes the terminal again once it continues; before the
// stop it gives the terminal back when the program is `in_foreground` (in the background the
// terminal is another job's and is left alone).
using StopBy = std::function<void(int signal, bool in_foreground)>;

// A stop signal (see install_stop_handlers) suspends the display around `stop_by`; without it
// stops are not looked for. REQUIRES: `output` outlives the display.
TerminalDisplay make_tty_display(const TtyOutput& output, StopBy stop_by = {});

}  // namespace zambro
