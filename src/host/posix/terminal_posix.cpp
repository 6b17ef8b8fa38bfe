#include "host/terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "host/fd_write.h"
#include "host/posix/crash_restore_posix.h"
#include "host/posix/raw_mode_posix.h"
#include "host/terminal/restore_sequence.h"

namespace zambro {
namespace {

// How long the restore sequence may wait for a terminal once the run has ended by a signal.
constexpr std::chrono::milliseconds kRestoreLimit{100};

// After a crash the shell's message should not start in the middle of the screen's last row.
// Built at compile time: the crash handler may not assemble anything.
constexpr auto kCrashRestoreSequence = [] {
  std::array<char, kRestoreSequence.size() + 2> bytes{};
  std::copy(kRestoreSequence.begin(), kRestoreSequence.end(), bytes.begin());
  bytes[kRestoreSequence.size()] = '\r';
  bytes[kRestoreSequence.size() + 1] = '\n';
  return bytes;
}();

// Everything the crash restore touches is set before it is armed and does not change while it
// may run.
int g_crash_input_fd = -1;
int g_crash_output_fd = -1;
termios g_crash_termios{};
termios g_crash_raw_termios{};

// Sets `found` again while the terminal still has the run's raw mode; modes that another
// program set meanwhile are its own to give back. Only system calls: the crash restore uses it.
void give_back_if_raw(int fd, const termios& found, const termios& raw, int when) {
  termios now{};
  if (::tcgetattr(fd, &now) == 0 && has_raw_mode(now, raw)) ::tcsetattr(fd, when, &found);
}

// Runs inside the crash handler: async-signal-safe calls only.
void restore_after_crash() {
  [[maybe_unused]] const ssize_t ignored =
      ::write(g_crash_output_fd, kCrashRestoreSequence.data(), kCrashRestoreSequence.size());
  give_back_if_raw(g_crash_input_fd, g_crash_termios, g_crash_raw_termios, TCSANOW);
}

void arm_terminal_crash_restore(int input_fd, int output_fd, const termios& saved,
                                const termios& raw) {
  g_crash_input_fd = input_fd;
  g_crash_output_fd = output_fd;
  g_crash_termios = saved;
  g_crash_raw_termios = raw;
  arm_crash_restore(restore_after_crash);
}

}  // namespace

struct Terminal::SavedModes {
  int input_fd;
  int output_fd;
  // What the run found, and the raw mode it set from them.
  termios modes;
  termios raw;
};

Terminal::Terminal(int input_fd, int output_fd) {
  termios saved{};
  if (::tcgetattr(input_fd, &saved) != 0) return;
  const termios raw = raw_mode(saved);
  saved_ = std::make_unique<SavedModes>(SavedModes{input_fd, output_fd, saved, raw});
  arm_terminal_crash_restore(input_fd, output_fd, saved, raw);
  // Keys typed before the start stay queued: they are meant for the first field.
  ::tcsetattr(input_fd, TCSADRAIN, &raw);
}

// The restore sequence goes out even when another program has set the terminal's modes since:
// the pen, the cursor and bracketed paste are still as the run's screen left them, and whoever
// reads the terminal next needs them back as much as the shell does.
Terminal::~Terminal() {
  if (!saved_) return;
  if (waiting_) {
    write_all(saved_->output_fd, kRestoreSequence);
  } else {
    write_within(saved_->output_fd, kRestoreSequence, kRestoreLimit);
  }
  disarm_crash_restore();
  const int fd = saved_->input_fd;
  termios now{};
  // Keys typed since another program took the terminal are that program's, as are its modes.
  if (::tcgetattr(fd, &now) != 0 || !has_raw_mode(now, saved_->raw)) return;
  // Keys typed during the run and never read were meant for this program; flushing them keeps
  // a half-typed path from running as a shell command. Restoring after the output drained
  // would wait for ever on a terminal that nobody reads.
  if (waiting_) {
    ::tcsetattr(fd, TCSAFLUSH, &saved_->modes);
  } else {
    ::tcsetattr(fd, TCSANOW, &saved_->modes);
    ::tcflush(fd, TCIFLUSH);
  }
}

void Terminal::give_back() {
  if (!saved_) return;
  give_back_if_raw(saved_->input_fd, saved_->modes, saved_->raw, TCSADRAIN);
}

void Terminal::take_again() {
  if (!saved_) return;
  ::tcsetattr(saved_->input_fd, TCSADRAIN, &saved_->raw);
}

bool in_foreground(int fd) {
  return ::tcgetpgrp(fd) == ::getpgrp();
}

void drop_typed_input(int fd) {
  ::tcflush(fd, TCIFLUSH);
}

TerminalSize terminal_size(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  return {size.ws_row, size.ws_col};
}

}  // namespace zambro
