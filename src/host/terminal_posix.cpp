#include "host/terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>

#include "host/crash_restore_posix.h"
#include "host/fd_write.h"
#include "host/restore_sequence.h"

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

// Runs inside the crash handler: async-signal-safe calls only.
void restore_after_crash() {
  [[maybe_unused]] const ssize_t ignored =
      ::write(g_crash_output_fd, kCrashRestoreSequence.data(), kCrashRestoreSequence.size());
  ::tcsetattr(g_crash_input_fd, TCSANOW, &g_crash_termios);
}

void arm_terminal_crash_restore(int input_fd, int output_fd, const termios& saved) {
  g_crash_input_fd = input_fd;
  g_crash_output_fd = output_fd;
  g_crash_termios = saved;
  arm_crash_restore(restore_after_crash);
}

termios raw_mode(termios modes) {
  modes.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

struct Terminal::SavedModes {
  int input_fd;
  int output_fd;
  termios modes;
};

Terminal::Terminal(int input_fd, int output_fd) {
  termios saved{};
  if (::tcgetattr(input_fd, &saved) != 0) return;
  saved_ = std::make_unique<SavedModes>(SavedModes{input_fd, output_fd, saved});
  arm_terminal_crash_restore(input_fd, output_fd, saved);
  // Keys typed before the start stay queued: they are meant for the first field.
  const termios raw = raw_mode(saved);
  ::tcsetattr(input_fd, TCSADRAIN, &raw);
}

Terminal::~Terminal() {
  if (!saved_) return;
  if (waiting_) {
    write_all(saved_->output_fd, kRestoreSequence);
  } else {
    write_within(saved_->output_fd, kRestoreSequence, kRestoreLimit);
  }
  disarm_crash_restore();
  // Keys typed during the run and never read were meant for this program; flushing them keeps
  // a half-typed path from running as a shell command. Restoring after the output drained
  // would wait for ever on a terminal that nobody reads.
  if (waiting_) {
    ::tcsetattr(saved_->input_fd, TCSAFLUSH, &saved_->modes);
  } else {
    ::tcsetattr(saved_->input_fd, TCSANOW, &saved_->modes);
    ::tcflush(saved_->input_fd, TCIFLUSH);
  }
}

void Terminal::give_back() {
  if (!saved_) return;
  ::tcsetattr(saved_->input_fd, TCSADRAIN, &saved_->modes);
}

void Terminal::take_again() {
  if (!saved_) return;
  const termios raw = raw_mode(saved_->modes);
  ::tcsetattr(saved_->input_fd, TCSADRAIN, &raw);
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
