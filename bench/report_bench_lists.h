// Conference tables shaped like a real network's, for the report benchmarks: a local and a
// host table with an entry for every number below `count`, names shorter than the report's
// 15 columns as most real names are, so that every row pads both names.
#pragma once

#include <string>

#include "app/run/conference_table.h"

namespace zambro {

struct BenchTables {
  ConferenceTable local;
  ConferenceTable host;
};

inline BenchTables bench_tables(int count) {
  BenchTables tables;
  for (int n = 0; n < count; ++n) {
    const auto number = static_cast<ConferenceNumber>(n);
    const std::string digits = std::to_string(n);
    tables.local.store(number, {digits, "Local " + digits});
    tables.host.store(number, {digits, "Host conf " + digits});
  }
  return tables;
}

}  // namespace zambro
