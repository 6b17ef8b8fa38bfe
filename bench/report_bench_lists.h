// Conference lists shaped like a real network's, for the report benchmarks: names and number
// lines padded to 15 as the control file reader stores them, for every number below `count`.
#pragma once

#include <string>

#include "app/conference_lists.h"
#include "text/strings.h"

namespace zambro {

inline ConferenceLists bench_lists(int count) {
  ConferenceLists lists;
  for (int n = 0; n < count; ++n) {
    const auto number = static_cast<ConferenceNumber>(n);
    const std::string digits = std::to_string(n);
    lists.LocalName.store(number, pad("Local " + digits, 15));
    lists.LocalNumber.store(number, pad(digits, 15));
    lists.HostName.store(number, pad("Host conf " + digits, 15));
    lists.HostNumber.store(number, pad(digits, 15));
  }
  return lists;
}

}  // namespace zambro
