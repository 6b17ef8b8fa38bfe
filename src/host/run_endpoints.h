// The descriptors a run uses, chosen by run_mode.h from the process's standard descriptors and
// TERM: where keys are read and where the screen is drawn. When the mode needs the controlling
// terminal the endpoints open it and own it for the run; when it cannot be opened (there is no
// controlling terminal) the run is unattended.
#pragma once

#include "host/run_mode.h"

namespace zambro {

class RunEndpoints {
 public:
  // `all_paths_given`: the command line names every path, so that no key is needed.
  explicit RunEndpoints(bool all_paths_given);
  ~RunEndpoints();
  RunEndpoints(const RunEndpoints&) = delete;
  RunEndpoints& operator=(const RunEndpoints&) = delete;

  const RunMode& mode() const { return mode_; }
  // Where keys are read: standard input or the controlling terminal.
  int key_fd() const;
  // Where the screen is drawn: standard output or the controlling terminal; -1 when nowhere.
  int screen_fd() const;

 private:
  RunMode mode_;
  int controlling_terminal_fd_ = -1;
};

}  // namespace zambro
