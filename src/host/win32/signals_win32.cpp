#include <windows.h>
// after windows.h
#include <atomic>
#include <csignal>

#include "host/interrupted.h"
#include "host/signals.h"
#include "host/win32/console_events_win32.h"

namespace zambro {
namespace {

// The exit status of a process that Ctrl-C ended by the console's default.
constexpr UINT kControlCExit = 0xC000013AU;

// How long the handler holds the process after its window closed; the system itself gives
// about five seconds before it ends the process regardless.
constexpr DWORD kCloseGraceMs = 4000;

std::atomic<int> g_pending_signal{0};
HANDLE g_run_end_event = nullptr;

int signal_of(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return SIGINT;
    case CTRL_BREAK_EVENT:
      return SIGBREAK;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      return SIGTERM;
    default:
      return 0;
  }
}

}  // namespace

HANDLE run_end_event() {
  return g_run_end_event;
}

BOOL WINAPI on_console_event(DWORD event) {
  const int signal_number = signal_of(event);
  if (signal_number == 0) return FALSE;
  int none = 0;
  g_pending_signal.compare_exchange_strong(none, signal_number);
  if (g_run_end_event != nullptr) ::SetEvent(g_run_end_event);
  // The process ends when the handler returns: reraise() ends it sooner, once the run unwound.
  if (signal_number == SIGTERM) ::Sleep(kCloseGraceMs);
  return TRUE;
}

void install_signal_handlers() {
  if (g_run_end_event != nullptr) return;
  g_run_end_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

void throw_if_signalled() {
  if (g_pending_signal.load() == 0) return;
  // Reset before taking, so that an event recorded meanwhile sets it again.
  if (g_run_end_event != nullptr) ::ResetEvent(g_run_end_event);
  const int signal_number = g_pending_signal.exchange(0);
  if (signal_number != 0) throw Interrupted{signal_number};
}

bool resize_pending() {
  return false;
}

void reraise(int) {
  ::ExitProcess(kControlCExit);
}

}  // namespace zambro
