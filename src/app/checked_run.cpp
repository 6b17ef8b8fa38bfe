#include "app/checked_run.h"

namespace zambro {

void CheckedRun::keep(const MainSequence& sequence) {
  // The tables are copied once, at the end of the run: the sequence that owns them lives on
  // the screen's side of the run, which ends before the findings are shown.
  lists_ = sequence.lists();
  local_path_ = sequence.LocalControlPath();
  host_path_ = sequence.HostControlPath();
  config_path_ = sequence.ConfigPath();
}

ExitStatus CheckedRun::report(const CheckLineSink& sink) const {
  const CheckTally tally = check_.report(*lists_, {config_path_, local_path_, host_path_}, sink);
  return tally.problems() > 0 ? ExitStatus::kProblems : ExitStatus::kComplete;
}

}  // namespace zambro
