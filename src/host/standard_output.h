// Standard output when it carries the run's result: the screen dump of an unattended run and
// the check's lines. Unlike the terminal display, which loses its bytes silently when the
// terminal goes away, a write that fails here must be heard of: a cron job would otherwise mail
// an empty file and a clean status. The first failure is kept, with the system's reason, and
// every write after it is skipped, so that the reason stays the first one.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "host/run_end_check.h"

namespace zambro {

class StandardOutput {
 public:
  // The output does not own `fd`. A reader that does not read holds a write, but never past
  // the run-end check (see write_all).
  explicit StandardOutput(int fd = 1, RunEndCheck run_end_check = {})
      : fd_(fd), run_end_check_(std::move(run_end_check)) {}

  void write(std::string_view bytes);

  bool failed() const { return error_ != 0; }
  // "standard output: No space left on device".
  // REQUIRES: failed().
  std::string failure() const;

 private:
  int fd_;
  RunEndCheck run_end_check_;
  int error_ = 0;
};

}  // namespace zambro
