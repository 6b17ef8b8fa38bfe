// The Windows face of signals.h. The console tells a program of Ctrl-C, Ctrl-Break and the
// closing of its window through a handler that the system calls on a thread of its own; the
// handler records the event as the signal it stands for (Ctrl-C as SIGINT, Ctrl-Break as
// SIGBREAK, a closed window, a logoff or a shutdown as SIGTERM) and sets the run-end event, so
// that a wait of the program's own ends and the run-end check (throw_if_signalled) unwinds the
// run. For a closed window the system ends the process once the handler returns, so the
// handler holds it back for a few seconds: time for the run to unwind, close its files and
// give the console back. A run ended so exits as Ctrl-C ends a Windows program.
#pragma once

#include <windows.h>

namespace zambro {

// Set while a run-ending event is recorded and not yet taken by throw_if_signalled; manual
// reset, for WaitForMultipleObjects.
// REQUIRES: install_signal_handlers() ran.
HANDLE run_end_event();

// The handler that install_signal_handlers() hands the console: TRUE for the events above.
BOOL WINAPI on_console_event(DWORD event);

}  // namespace zambro
