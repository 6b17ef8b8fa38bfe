// The whole check after a complete run (run_check.h gives its rules and faults), with the
// findings handed over one by one in their listed order as they are made, never collected: a
// configuration of millions of lines with a finding on each costs the same memory as a clean one.
//
// The configuration is read once to count how many lines pair each conference and where the
// first of them stands, and to tally the lists-swapped rule; then the lists are read and judged;
// then the configuration is read again and each line's findings are handed over as the reading
// reaches it. A paired-twice finding stands on the first line that pairs its conference and
// names every such line; the first reading keeps those lists within a memory budget
// (pairing_line_lists.h), and a finding whose list did not fit reads the file once more, naming
// its lines as the reading finds them and gathering the next lists on the way.
//
// Faults: those of run_check.h. A file that changed since the run is found by the first
// readings, before any finding is handed over; only a file that changes while the check reads
// it can fault after some were.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "app/finding.h"
#include "app/pairing_line_lists.h"
#include "app/run_record.h"
#include "files/file_system.h"

namespace zambro {

// Hands a visit each line a finding names, in order; it may read the configuration again.
using NamedLines = std::function<void(const LineVisit& visit)>;

// A finding as the check hands it over: its value (lines_count says how many lines it names;
// lines_begin means nothing here), the text kept with it if any, and its named lines.
struct StreamedFinding {
  const Finding& finding;
  std::optional<std::string_view> text;
  const NamedLines& lines;
};

using StreamedFindingSink = std::function<void(const StreamedFinding& finding)>;

// What the paired-twice lists may take of memory before the check reads the file again.
inline constexpr std::size_t kLineListBudget = std::size_t{8} << 20;

// Hands sink every finding in order and returns their counts.
// REQUIRES: record is the record of a complete run.
FindingCounts stream_check(const RunRecord& record, FileSystem& files,
                           const StreamedFindingSink& sink,
                           std::size_t line_list_budget = kLineListBudget);

}  // namespace zambro
