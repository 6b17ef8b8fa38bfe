// The runs on a Windows console. Until the console's display and keys are built, a run that
// would draw on the console is the unattended run.
#include "terminal_runs.h"
#include "unattended_run.h"

namespace zambro {

int run_in_terminal(const RunEndpoints&, RunRecord& record, const CommandLineOptions& options) {
  return run_headless(record, options);
}

int run_in_line_mode(const RunEndpoints&, RunRecord& record, const CommandLineOptions& options) {
  return run_headless(record, options);
}

}  // namespace zambro
