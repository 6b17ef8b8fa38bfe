// The signals from outside that end a run or resize the terminal: on POSIX every signal whose
// default action ends the process ends it (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1,
// SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO, SIGPWR, SIGSTKFLT, SIGRTMIN to
// SIGRTMAX, and SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS and SIGABRT when another process
// sends them: raised by a fault of the program they are a crash, see crash_restore_posix.h);
// SIGWINCH resizes. SIGKILL cannot be caught, and the two real-time signals below SIGRTMIN
// belong to the C library. A signal that the parent set to be ignored stays ignored. Signal
// dispositions are process-wide state, so they live here in the host; the core only sees the
// check that main hands it.
//
// A run-ending signal is only recorded by its handler and announced on a self-pipe (see
// signal_pipes_posix.h); the run notices it through throw_if_signalled(), the "run must end"
// check that main gives to the displays, the key source and the file system, and unwinds so
// that open files are closed. A resize is recorded the same way and never drawn from the
// handler.
#pragma once

namespace zambro {

// Installs the handlers of the run-ending signals, of the crash signals (crash_restore_posix.h on
// POSIX) and of the resize, so that a blocking read or wait returns early. Calling it again does
// nothing.
void install_signal_handlers();

// Throws Interrupted with the signal's number if a run-ending signal arrived since the last
// call that threw; each signal is reported once.
void throw_if_signalled();
// True once after each resize: the call takes the resize and drains its pipe.
bool resize_pending();

// Installs the handlers of the stop signals from the terminal and the job control (SIGTSTP,
// SIGTTIN, SIGTTOU), for a run that holds the terminal: a stop is recorded like a run-ending
// signal, so that the terminal can be given back before the program stops. A stop signal that
// the parent set to be ignored stays ignored. Calling it again does nothing.
void install_stop_handlers();
// Puts the stop signals back as the program found them; a stop that was recorded and not yet
// taken stops the program now.
void uninstall_stop_handlers();
// Asks for a stop as Ctrl-Z does in a terminal whose keys are not raw: sends SIGTSTP to the
// program itself.
void request_stop();
// The stop signal that arrived since the last call, or 0; each is answered once.
int take_stop();
// Stops the program by `signal` with its default action, and returns once it is continued,
// with the signal's handling as it was; a signal that is ignored does not stop it.
// REQUIRES: `signal` is one of the stop signals.
void stop_by(int signal);

// Ends the process by a signal with its default action, so that the exit status tells the
// signal (128 + signal). Does not return.
[[noreturn]] void reraise(int signal);

}  // namespace zambro
