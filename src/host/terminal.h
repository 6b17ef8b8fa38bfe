// Host terminal control: raw mode for the run, the terminal's size, and the signals that end a
// run or resize the terminal. This is process-wide state by nature (a terminal, signal
// dispositions), so it lives here in the host and nowhere in the core.
//
// Signals that end a run (SIGTERM, SIGHUP, SIGINT, SIGQUIT) are only recorded by their handler
// and announced on a self-pipe; the run notices them through throw_if_signalled(), which the
// displays and the key source call, and unwinds so that open files are closed. A resize
// (SIGWINCH) is recorded the same way and never drawn from the handler. A crash (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE) while a Terminal is alive puts the terminal back, with
// async-signal-safe calls only, before the default action ends the process.
#pragma once

#include <termios.h>

#include <string_view>

#include "host/terminal_size.h"

namespace zambro {

class Terminal {
 public:
  // Puts the terminal in raw mode: no echo, no line editing, Ctrl-C and Ctrl-\ arrive as the
  // bytes 03h and 1Ch, no flow control, no output processing (the display writes CR LF
  // itself); read() returns each byte as it comes. Installs the crash handlers.
  // Does nothing when input_fd is not a terminal. REQUIRES: output_fd writes to input_fd's
  // terminal.
  explicit Terminal(int input_fd = 0, int output_fd = 1);
  // Writes the restore sequence (pen reset, bracketed paste off, default cursor shape, cursor
  // shown), restores the saved terminal modes and the previous crash handlers.
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

 private:
  int input_fd_;
  int output_fd_;
  bool restore_modes_ = false;
  termios saved_{};
};

// The terminal's size; 80 x 25 when the terminal does not tell.
TerminalSize terminal_size(int fd);

// Installs the handlers of the run-ending signals and of SIGWINCH, without SA_RESTART so that a
// blocking read or poll returns EINTR. Calling it again does nothing.
void install_signal_handlers();
// Read ends of the self-pipes (non-blocking); each becomes readable when a signal arrives.
// -1 before install_signal_handlers().
int signal_pipe_fd();
int resize_pipe_fd();

// Throws Interrupted with the signal's number if a run-ending signal arrived since the last
// call that threw; each signal is reported once.
void throw_if_signalled();
// True once after each resize: the call takes the resize and drains its pipe.
bool resize_pending();

// Ends the process by a signal with its default action, so that the exit status tells the
// signal (128 + signal). Does not return.
[[noreturn]] void reraise(int signal);

// Writes all bytes to fd, retrying after EINTR and waiting when the fd would block. A
// terminal that has gone away loses the bytes silently: the screen is no reason to stop a
// run that writes its report.
void write_all(int fd, std::string_view bytes);

}  // namespace zambro
