// Random inputs for the check's differential tests: two conference lists and a configuration
// that, over a few hundred seeds, give every kind of finding. Names alike, cut short and
// differing, numbers listed twice, counts wrong or no number, conferences paired by many lines,
// malformed lines and near misses, lists the wrong way round (every fourth seed) and
// configurations with no CONVERT line. The local list numbers its conferences from 0, the host
// list from 100.
#pragma once

#include <string>

namespace zambro {

struct CheckInputs {
  std::string local;
  std::string host;
  std::string configuration;
};

CheckInputs random_check_inputs(unsigned seed);

}  // namespace zambro
