// The check of the pairings: from the record of a complete run it finds what an operator would
// otherwise look for in the report, from the same conference tables and pairing lines the
// report was built from, and the first conference of each list, which the report leaves out.
//
// Problems: a conversion line whose local or host conference is not listed (or that names no
// host conference), a line whose two names differ, a conference paired by more than one line,
// and local and host lists that look swapped (more than half of the pairings would be right
// the other way round, fewer than half are right as given; "right": both listed and the names
// the same or one the other cut short), one finding on the local list:
//
//   LOCAL.DAT: the local and host lists look swapped: 9 of 10 pairings would be right the other
//   way round, 0 are right as given
// Notes, which are no problems: a name that is the other cut short (the shorter one of 10
// characters or more), a line that pairs a list's first conference, a listed conference that no
// line pairs.
//
// The findings come back as values (finding.h), ordered as a compiler orders its messages;
// check_text.h writes them as lines.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/check/finding.h"
#include "app/check/listed_conferences.h"
#include "app/run/exit_status.h"
#include "app/run/run_record.h"

namespace zambro {

// REQUIRES: record is the record of a complete run that kept its pairing lines.
CheckFindings check_pairings(const RunRecord& record);

// The pairing lines the rules judge (the malformed ones left out: they pair nothing), in file
// order: a source hands each to visit, and is asked as often as the rules need (twice), so
// that it can read them from the file each time instead of keeping them.
using PairingLineVisit = std::function<void(const PairingLine& line)>;
using PairingLineSource = std::function<void(const PairingLineVisit& visit)>;

// Adds the findings of the rules on the judged lines to out and sets the count of lines checked
// (every pairing line, malformed ones included); out is sorted after.
// REQUIRES: record is the record of a complete run; judged_lines hands the same lines each time.
void add_pairing_findings(const RunRecord& record, const PairingLineSource& judged_lines,
                          long lines_checked, CheckFindings& out);

// The exit status the check gives a complete run: kProblems when there is a problem.
ExitStatus check_exit_status(const FindingCounts& counts);
ExitStatus check_exit_status(const CheckFindings& findings);

// The rules one at a time, for a check that judges each line as a reading hands it over
// (streamed_check.h) rather than collecting the findings.

// The finding on the pairing itself (not-listed, names-differ, cut-short); nothing when right.
std::optional<Finding> judge_pairing(const PairingLine& line, const ListedConferences& local,
                                     const ListedConferences& host);
// The note on a line that pairs the first conference of the side's list.
std::optional<Finding> first_conference_note(const PairingLine& line, Side side,
                                             const ListedConferences& listed);
// The findings on a conference, without the lines they name.
Finding paired_twice_finding(long line, Side side, ConferenceNumber number);
Finding unpaired_finding(Side side, ConferenceNumber number);
Finding lists_swapped_finding();

// The lists-swapped rule's tally, taken line by line over the judged lines.
struct SwappedTally {
  long judged = 0;
  long right = 0;
  long right_swapped = 0;

  void take(const PairingLine& line, const ListedConferences& local, const ListedConferences& host);
  // The finding's text when the lists look swapped.
  std::optional<std::string> finding_text() const;
};

}  // namespace zambro
