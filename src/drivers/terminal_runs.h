// The runs that draw on a terminal, one file per host (terminal_runs_posix.cpp beside
// terminal_runs_win32.cpp): the full screen with keys from the terminal, and line mode for a
// terminal that takes no escape sequences. Each returns the run's exit status, or ends the
// process by the signal that ended the run.
#pragma once

#include "app/output/command_line.h"
#include "app/run/run_record.h"
#include "host/run_endpoints.h"

namespace zambro {

// The screen drawn on the terminal, keys from it. Standard output gets the results as an
// unattended run writes them when it is not that terminal.
int run_in_terminal(const RunEndpoints& ends, RunRecord& record, const CommandLineOptions& options);

// The terminal takes no escape sequences: each path is asked for by its label and read in the
// terminal's own line mode, and the final screen is printed as text.
int run_in_line_mode(const RunEndpoints& ends, RunRecord& record,
                     const CommandLineOptions& options);

}  // namespace zambro
