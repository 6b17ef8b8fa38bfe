#include "host/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "host/interrupted.h"
#include "host/posix/crash_restore_posix.h"
#include "host/posix/signal_pipes_posix.h"

namespace zambro {
namespace {

// The signals whose default action ends the process and that only ever come from outside the
// program (or from a limit it ran into): each ends the run. The real-time signals, SIGRTMIN to
// SIGRTMAX, join them at run time, since the C library keeps some of the system's for itself.
// SIGKILL cannot be caught; the crash signals below end the run too when another process sends
// them.
constexpr int kRunEndingSignals[] = {
    SIGTERM,   SIGHUP,  SIGINT,    SIGQUIT, SIGPIPE, SIGUSR1,
    SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
#ifdef SIGIO
    SIGIO,
#endif
#if defined(SIGPOLL) && (!defined(SIGIO) || SIGPOLL != SIGIO)
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// The signals by which the system reports a fault of the program, and SIGABRT, by which the
// program reports one itself: see crash_restore_posix.h.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};
// Every crash signal is below this, which sizes the table of those the parent ignored.
constexpr int kClassicSignalLimit = 32;
static_assert([] {
  for (int signal : kCrashSignals) {
    if (signal >= kClassicSignalLimit) return false;
  }
  return true;
}());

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
// Set once install_signal_handlers() has run: a crash signal sent from outside then ends the
// run; before, it is taken as a crash.
volatile std::sig_atomic_t g_sent_crash_signals_end_run = 0;
// The crash signals that the parent set to be ignored: sent from outside they stay ignored.
volatile std::sig_atomic_t g_crash_signal_ignored[kClassicSignalLimit] = {};
bool g_crash_handlers_installed = false;
// Lock-free, so that the handler may read it.
std::atomic<CrashRestore> g_crash_restore{nullptr};
static_assert(std::atomic<CrashRestore>::is_always_lock_free);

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

// Sent by another process with kill(2), sigqueue(3) or tgkill(2). A fault of the program comes
// from the kernel with a code above zero; abort() and raise() carry the program's own process.
bool sent_from_outside(const siginfo_t* info) {
  if (info == nullptr) return false;
  const bool sent = info->si_code == SI_USER || info->si_code == SI_QUEUE
#ifdef SI_TKILL
                    || info->si_code == SI_TKILL
#endif
      ;
  return sent && info->si_pid != ::getpid();
}

void on_crash_signal(int signal, siginfo_t* info, void*) {
  if (g_sent_crash_signals_end_run != 0 && sent_from_outside(info)) {
    if (g_crash_signal_ignored[signal] == 0) on_run_ending_signal(signal);
    return;
  }
  if (const CrashRestore restore = g_crash_restore.load()) restore();
  raise_with_default_action(signal);
}

void install_crash_handlers() {
  if (g_crash_handlers_installed) return;
  g_crash_handlers_installed = true;
  for (int signal : kCrashSignals) {
    struct sigaction inherited {};
    ::sigaction(signal, nullptr, &inherited);
    g_crash_signal_ignored[signal] = inherited.sa_handler == SIG_IGN ? 1 : 0;
    struct sigaction action {};
    action.sa_sigaction = on_crash_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    ::sigaction(signal, &action, nullptr);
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
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    if (!ignored_by_parent(signal)) install(signal, on_run_ending_signal);
  }
  install_crash_handlers();
  g_sent_crash_signals_end_run = 1;
  install(SIGWINCH, on_resize_signal);
}

void arm_crash_restore(CrashRestore restore) {
  install_crash_handlers();
  g_crash_restore.store(restore);
}

void disarm_crash_restore() {
  g_crash_restore.store(nullptr);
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
