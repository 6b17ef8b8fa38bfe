#include "host/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "host/interrupted.h"

namespace zambro {
namespace {

constexpr int kRunEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
constexpr int kCrashSignalCount = sizeof kCrashSignals / sizeof kCrashSignals[0];

constexpr std::string_view kRestoreSequence = "\x1b[0m\x1b[?2004l\x1b[0 q\x1b[?25h";
// After a crash the shell's message should not start in the middle of the screen's last row.
constexpr char kCrashRestoreSequence[] = "\x1b[0m\x1b[?2004l\x1b[0 q\x1b[?25h\r\n";

// Everything a signal handler touches is set before the handler is installed and is either a
// sig_atomic_t or static storage that does not change while the handler may run.
volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_resize = 0;
int g_signal_pipe[2] = {-1, -1};
int g_resize_pipe[2] = {-1, -1};
bool g_handlers_installed = false;

volatile std::sig_atomic_t g_crash_restore_armed = 0;
int g_crash_input_fd = -1;
int g_crash_output_fd = -1;
termios g_crash_termios{};
struct sigaction g_previous_crash_actions[kCrashSignalCount];

void notify(int pipe_write_fd) {
  if (pipe_write_fd < 0) return;
  const char byte = 1;
  [[maybe_unused]] const ssize_t ignored = ::write(pipe_write_fd, &byte, 1);
}

void on_run_ending_signal(int signal) {
  const int saved_errno = errno;
  g_signal = signal;
  notify(g_signal_pipe[1]);
  errno = saved_errno;
}

void on_resize_signal(int) {
  const int saved_errno = errno;
  g_resize = 1;
  notify(g_resize_pipe[1]);
  errno = saved_errno;
}

// Installed with SA_RESETHAND and SA_NODEFER: the default action is back and the signal is not
// blocked, so raise() ends the process here.
void on_crash_signal(int signal) {
  if (g_crash_restore_armed) {
    [[maybe_unused]] const ssize_t ignored =
        ::write(g_crash_output_fd, kCrashRestoreSequence, sizeof kCrashRestoreSequence - 1);
    ::tcsetattr(g_crash_input_fd, TCSANOW, &g_crash_termios);
  }
  ::raise(signal);
}

void install(int signal, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal, &action, previous);
}

void open_self_pipe(int (&fds)[2]) {
  if (::pipe(fds) != 0) {
    fds[0] = fds[1] = -1;
    return;
  }
  for (int fd : fds) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

void drain(int pipe_read_fd) {
  if (pipe_read_fd < 0) return;
  char bytes[64];
  while (::read(pipe_read_fd, bytes, sizeof bytes) > 0) {
  }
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

Terminal::Terminal(int input_fd, int output_fd) : input_fd_(input_fd), output_fd_(output_fd) {
  if (::tcgetattr(input_fd_, &saved_) != 0) return;
  restore_modes_ = true;
  g_crash_input_fd = input_fd_;
  g_crash_output_fd = output_fd_;
  g_crash_termios = saved_;
  g_crash_restore_armed = 1;
  for (int i = 0; i < kCrashSignalCount; ++i) {
    install(kCrashSignals[i], on_crash_signal, SA_RESETHAND | SA_NODEFER,
            &g_previous_crash_actions[i]);
  }
  // Keys typed before the start stay queued: they are meant for the first field.
  const termios raw = raw_mode(saved_);
  ::tcsetattr(input_fd_, TCSADRAIN, &raw);
}

Terminal::~Terminal() {
  if (!restore_modes_) return;
  write_all(output_fd_, kRestoreSequence);
  g_crash_restore_armed = 0;
  for (int i = 0; i < kCrashSignalCount; ++i) {
    ::sigaction(kCrashSignals[i], &g_previous_crash_actions[i], nullptr);
  }
  // Keys typed during the run and never read were meant for this program; flushing them keeps
  // a half-typed path from running as a shell command.
  ::tcsetattr(input_fd_, TCSAFLUSH, &saved_);
}

TerminalSize terminal_size(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return {};
  return {size.ws_row, size.ws_col};
}

void install_signal_handlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  open_self_pipe(g_signal_pipe);
  open_self_pipe(g_resize_pipe);
  for (int signal : kRunEndingSignals) install(signal, on_run_ending_signal, 0, nullptr);
  install(SIGWINCH, on_resize_signal, 0, nullptr);
}

int signal_pipe_fd() {
  return g_signal_pipe[0];
}
int resize_pipe_fd() {
  return g_resize_pipe[0];
}

void throw_if_signalled() {
  if (g_signal == 0) return;
  // Drained before the flag is taken: a signal in between leaves its byte, a harmless wake.
  drain(g_signal_pipe[0]);
  const int signal = g_signal;
  g_signal = 0;
  throw Interrupted{signal};
}

bool resize_pending() {
  if (g_resize == 0) return false;
  drain(g_resize_pipe[0]);
  g_resize = 0;
  return true;
}

void reraise(int signal) {
  install(signal, SIG_DFL, 0, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal);
  std::_Exit(128 + signal);
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{fd, POLLOUT, 0};
      ::poll(&writable, 1, -1);
    } else {
      return;
    }
  }
}

}  // namespace zambro
