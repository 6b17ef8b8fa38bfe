// Writing to a file descriptor of the process: the terminal, standard output or standard error.
// Used for what the program shows, never for the report, whose faults the file system reports.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "host/run_end_check.h"

namespace zambro {

// Writes all bytes to fd. A reader that does not read (a stopped terminal, a full pipe) holds
// the write, but never past the run-end check: with a check, fd is made non-blocking for the
// call (and given its flags back), and the check runs after every write that a signal
// interrupted or cut short and at least every 100 ms while fd would block, so a signal that ends
// the run ends the write too (the check throws). Any other failure runs the
// check as well, since the write may have raised the signal itself (SIGPIPE), and then drops
// the bytes silently: a terminal that has gone away is no reason to stop a run that writes its
// report.
void write_all(int fd, std::string_view bytes, const RunEndCheck& run_end_check = {});

// As write_all, but a failed write ends it and its errno is returned; 0 when every byte was
// written. For output whose loss the user must hear of: standard output run unattended.
int write_all_or_errno(int fd, std::string_view bytes, const RunEndCheck& run_end_check = {});

// Writes what fd takes within `limit` and drops the rest, for the last bytes to a terminal once
// the run has ended: nobody may be reading it, and the end must not wait for them. The fd is
// made non-blocking for the call and given its flags back.
void write_within(int fd, std::string_view bytes, std::chrono::milliseconds limit);

// Writes what fd takes at once, without waiting, and answers how many bytes that was. The fd is
// made non-blocking for the call and given its flags back (it may be shared with the shell).
// A signal that interrupts the write runs the run-end check; any other failure runs it too and
// answers every byte as taken, dropping them as write_all does.
std::size_t write_some(int fd, std::string_view bytes, const RunEndCheck& run_end_check = {});

}  // namespace zambro
