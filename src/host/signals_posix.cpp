#include "host/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "host/interrupted.h"
#include "host/signal_pipes_posix.h"

namespace zambro {
namespace {

// Every signal whose default action ends the process, apart from those that report a fault of
// the program itself (the terminal's crash restore handles those) and SIGKILL, which nothing
// can catch.
constexpr int kRunEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE, SIGUSR1,
                                     SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// Everything a signal handler touches is set before the handler is installed and is either a
// sig_atomic_t or static storage that does not change while the handler may run.
volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_resize = 0;
volatile std::sig_atomic_t g_stop = 0;
int g_signal_pipe[2] = {-1, -1};
int g_resize_pipe[2] = {-1, -1};
bool g_handlers_installed = false;
bool g_stop_handlers_installed = false;
struct sigaction g_previous_stop_actions[kStopSignalCount];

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

void on_stop_signal(int signal) {
  const int saved_errno = errno;
  g_stop = signal;
  notify(g_signal_pipe[1]);
  errno = saved_errno;
}

void on_resize_signal(int) {
  const int saved_errno = errno;
  g_resize = 1;
  notify(g_resize_pipe[1]);
  errno = saved_errno;
}

// Without SA_RESTART, so that a blocking read or poll returns EINTR.
void install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  ::sigaction(signal, &action, nullptr);
}

// A signal that the parent set to be ignored stays ignored: a shell's `trap '' PIPE`, or nohup
// for SIGHUP, is the operator's choice.
bool ignored_by_parent(int signal) {
  struct sigaction inherited {};
  return ::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN;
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

// Lets the signal take its default action now: the process stops or ends inside raise().
void raise_with_default_action(int signal) {
  install(signal, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal);
}

void drain(int pipe_read_fd) {
  if (pipe_read_fd < 0) return;
  char bytes[64];
  while (::read(pipe_read_fd, bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

void install_signal_handlers() {
  if (g_handlers_installed) return;
  g_handlers_installed = true;
  open_self_pipe(g_signal_pipe);
  open_self_pipe(g_resize_pipe);
  for (int signal : kRunEndingSignals) {
    if (!ignored_by_parent(signal)) install(signal, on_run_ending_signal);
  }
  install(SIGWINCH, on_resize_signal);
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

void install_stop_handlers() {
  if (g_stop_handlers_installed) return;
  g_stop_handlers_installed = true;
  for (int i = 0; i < kStopSignalCount; ++i) {
    ::sigaction(kStopSignals[i], nullptr, &g_previous_stop_actions[i]);
    if (g_previous_stop_actions[i].sa_handler != SIG_IGN) install(kStopSignals[i], on_stop_signal);
  }
}

void uninstall_stop_handlers() {
  if (!g_stop_handlers_installed) return;
  g_stop_handlers_installed = false;
  for (int i = 0; i < kStopSignalCount; ++i) {
    ::sigaction(kStopSignals[i], &g_previous_stop_actions[i], nullptr);
  }
  if (const int signal = take_stop()) ::raise(signal);
}

void request_stop() {
  ::raise(SIGTSTP);
}

int take_stop() {
  if (g_stop == 0) return 0;
  drain(g_signal_pipe[0]);
  const int signal = g_stop;
  g_stop = 0;
  return signal;
}

void stop_by(int signal) {
  // What the signal is set to is put back after the stop; one that is ignored stops nothing.
  struct sigaction found {};
  ::sigaction(signal, nullptr, &found);
  if (found.sa_handler == SIG_IGN) return;
  // SIGCONT lets raise() return.
  raise_with_default_action(signal);
  ::sigaction(signal, &found, nullptr);
}

bool resize_pending() {
  if (g_resize == 0) return false;
  drain(g_resize_pipe[0]);
  g_resize = 0;
  return true;
}

void reraise(int signal) {
  raise_with_default_action(signal);
  std::_Exit(128 + signal);
}

}  // namespace zambro
