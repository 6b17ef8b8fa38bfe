// How a run ends, as its exit status tells a script or cron job.
#pragma once

namespace zambro {

enum class ExitStatus : int {
  kComplete = 0,     // compare.rpt was written completely
  kMissingFile = 1,  // an input file does not exist
  kFault = 2,        // a fault stopped the run
  kBroken = 3,       // the operator broke off the run, or the input ended before the paths
  kProblems = 4,     // --check found problems in the pairings
  kUsage = 64,       // the command line was not understood
};

}  // namespace zambro
