// The whole check after a complete run: the rules on the pairings (pairing_check.h), and what
// only a second reading of the three files shows, each read by its path as the run opened it:
// the configuration's malformed lines and near misses and a configuration with no CONVERT line
// (configuration_findings.h), each list's count and repeats (list_findings.h). A malformed line
// gets no other finding and pairs nothing; nor does a near miss. The findings are handed over one
// by one, in the order a compiler orders its messages, as they are made, never collected: a
// configuration of millions of lines with a finding on each costs the same memory as a clean one.
//
// The findings that explain many others come first, so that a reader meets the cause before its
// effects: lists-swapped (its lists' "not listed" and "names differ"), then bad-count and
// count-mismatch, the local list's before the host's (a list read short or long), then
// no-conversion-lines (every near miss). The first readings find all of them, before any finding
// is handed over, so they are handed over first without holding any other finding. The rest
// follow in the compiler's order: by file (the configuration, the local list, the host list),
// then by line, a file's findings on no line first.
//
// The configuration is read once to count how many lines pair each conference and where the
// first of them stands, and to tally the lists-swapped rule; then the lists are read and judged
// by their counts; then the configuration is read again and each line's findings are handed
// over as the reading reaches it, and each list once more for the numbers it lists twice
// (list_findings.h). A paired-twice finding stands on the first line that pairs its conference and
// names every such line; the first reading keeps those lists within a memory budget
// (convert_line_lists.h), and a finding whose list did not fit reads the file once more, naming
// its lines as the reading finds them and gathering the next lists on the way.
//
// Faults: a file that cannot be read a second time or no longer holds what the run read is a
// fault of the check (a zambro::Fault concerning the file), not a finding. A file that changed
// since the run is found by the first readings, before any finding is handed over; only a file
// that changes while the check reads it can fault after some were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/check/configuration_survey.h"
#include "app/check/convert_line_lists.h"
#include "app/check/finding.h"
#include "app/check/list_findings.h"
#include "app/check/listed_conferences.h"
#include "app/check/pairing_check.h"
#include "app/run/run_record.h"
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
inline constexpr std::size_t kLineListBudget = std::size_t{10} << 20;

// The check in two steps, so that a writer can learn of a changed file before it writes
// anything: construction reads the files as far as it takes to find them the run's (the
// configuration once, both lists), and hand_over reads the configuration again to hand the
// findings over.
class StreamedCheck {
 public:
  // REQUIRES: record is the record of a complete run that took its digests; it and
  // files outlive the check.
  StreamedCheck(const RunRecord& record, FileSystem& files,
                std::size_t line_list_budget = kLineListBudget);

  // Hands sink every finding in order and returns their counts. REQUIRES: called once.
  FindingCounts hand_over(const StreamedFindingSink& sink);

 private:
  void count_pairings();
  void hand_over_causes();
  void count(SideNumber conference, long line_number);
  void hand_over_configuration_findings();
  void hand_over_paired_twice(long line_number, Side side, std::optional<ConferenceNumber> number);
  void visit_lines(SideNumber conference, const LineVisit& visit);
  void take(SideNumber paired, SideNumber wanted, const SurveyedLine& line, const LineVisit& visit);
  bool comes_after(SideNumber a, SideNumber b) const;
  void hand_over_list_findings(const ListedConferences& listed, const ConferenceList& list,
                               const InputPath& path, Side side);
  void hand_over_unpaired(const ListedConferences& listed, Side side);
  void pass_on(const Finding& finding, std::optional<std::string_view> text = std::nullopt,
               const NamedLines& lines = no_lines());
  static const NamedLines& no_lines();

  const RunRecord& record_;
  FileSystem& files_;
  const StreamedFindingSink* sink_ = nullptr;
  ListedConferences local_;
  ListedConferences host_;
  ConvertLineLists line_lists_;
  std::vector<std::uint32_t> pairings_;  // how many judged lines pair each conference
  std::vector<long> first_line_;         // the first of them
  std::vector<long> named_misses_;
  long misses_ = 0;
  SwappedTally swapped_;
  std::optional<CountFinding> local_count_;  // the count's finding of each list, if any
  std::optional<CountFinding> host_count_;
  FindingCounts counts_;
};

// Hands sink every finding in order and returns their counts.
// REQUIRES: record is the record of a complete run that took its digests.
FindingCounts stream_check(const RunRecord& record, FileSystem& files,
                           const StreamedFindingSink& sink,
                           std::size_t line_list_budget = kLineListBudget);

}  // namespace zambro
