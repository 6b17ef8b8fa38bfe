// Writing to a file descriptor of the process: the terminal, standard output or standard error.
// Used for what the program shows, never for the report, whose faults the file system reports.
#pragma once

#include <string_view>

namespace zambro {

// Writes all bytes to fd, retrying after an interruption and waiting when the fd would block.
// A terminal that has gone away loses the bytes silently: the screen is no reason to stop a
// run that writes its report.
void write_all(int fd, std::string_view bytes);

// As write_all, but a failed write ends it and its errno is returned; 0 when every byte was
// written. For output whose loss the user must hear of: standard output run unattended.
int write_all_or_errno(int fd, std::string_view bytes);

}  // namespace zambro
