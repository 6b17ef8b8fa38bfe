// Until the console's display and keys are built, every run on Windows is unattended: the
// paths come as lines from standard input (a pipe, a file or the console's own line input)
// and the final screen goes to standard output.
#include "host/run_endpoints.h"

namespace zambro {

RunEndpoints::RunEndpoints(bool all_paths_given) {
  RunFacts facts;
  facts.all_paths_given = all_paths_given;
  facts.controlling_terminal = false;
  mode_ = choose_run_mode(facts);
}

RunEndpoints::~RunEndpoints() = default;

int RunEndpoints::key_fd() const {
  return 0;
}

int RunEndpoints::screen_fd() const {
  return mode_.screen == ScreenTo::kStandardOutput ? 1 : -1;
}

}  // namespace zambro
