// What the check adds to a run: the pairing check is told of the run's conversion lines, and
// after a complete run keeps the run's conference tables and paths, so that its findings can be
// reported once the screen is done with (in a terminal, after the terminal is restored).
#pragma once

#include <optional>
#include <string>

#include "app/exit_status.h"
#include "app/main_sequence.h"
#include "app/pairing_check.h"

namespace zambro {

class CheckedRun {
 public:
  ConversionObserver* observer() { return &check_; }

  // REQUIRES: sequence.run(observer()) returned kComplete.
  void keep(const MainSequence& sequence);
  bool kept() const { return lists_.has_value(); }

  // Hands each line of the check's output to sink (code page 437, no line end) and returns the
  // exit status the check gives the run: kProblems when there is a problem, else kComplete.
  // REQUIRES: kept()
  ExitStatus report(const CheckLineSink& sink) const;

 private:
  PairingCheck check_;
  std::optional<ConferenceLists> lists_;
  std::string local_path_;
  std::string host_path_;
  std::string config_path_;
};

}  // namespace zambro
