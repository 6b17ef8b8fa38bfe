// What a crash does before the process ends: the POSIX face of signals.h for the terminal,
// which must not leave the operator's shell without echo however the program dies.
//
// A crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT) that a fault of the
// program raised, or that the program raised itself (abort()), runs the armed restore and then
// the signal's default action, at once: nothing of the program can be trusted to unwind. The
// same signal sent by another process (kill, sigqueue) is no fault of the program and ends the
// run as SIGTERM does (see install_signal_handlers).
#pragma once

namespace zambro {

// REQUIRES: the function makes async-signal-safe calls only; it may run at any instruction.
using CrashRestore = void (*)();

// Installs the crash handlers (once per process) and makes `restore` the one a crash runs.
void arm_crash_restore(CrashRestore restore);
// From now on a crash runs no restore.
void disarm_crash_restore();

}  // namespace zambro
