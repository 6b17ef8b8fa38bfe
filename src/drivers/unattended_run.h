// The pieces of a run that every host shares: the comparison on a given screen and keys, the
// unattended run, and what follows a screen shown on a terminal. Main and the terminal runs of
// each host (terminal_runs.h) wire them.
#pragma once

#include "app/output/command_line.h"
#include "app/run/run_outcome.h"
#include "host/run_endpoints.h"
#include "screen/cell_grid.h"
#include "screen/key_source.h"
#include "screen/text_screen.h"

namespace zambro {

// What the command line hands the sequence.
GivenPaths given_paths(const CommandLineOptions& options);

// The driver's part of every run: runs the sequence through on the given screen and keys with
// this host's files, filling the record, and words the note of its end. Open files are closed
// before it returns, also when a signal unwinds it.
RunOutcome run_with_host(TextScreen& screen, KeySource& keys, RunRecord& record, GivenPaths given);

// What an unattended run writes to standard output at its end (see unattended_run.cpp) and the
// exit status it ends with.
int write_results(const CellGrid& grid, const CommandLineOptions& options, RunRecord& record,
                  const RunOutcome& outcome);

// What follows a screen shown on the terminal, and the exit status.
int after_the_screen(const RunEndpoints& ends, const CellGrid& grid,
                     const CommandLineOptions& options, RunRecord& record,
                     const RunOutcome& outcome, bool gap_before_check);

// Nothing drawn: the paths read as lines from standard input unless every path is given.
int run_headless(RunRecord& record, const CommandLineOptions& options);

}  // namespace zambro
