// The rules of the check on the pairings: from the record of a complete run they find what an
// operator would otherwise look for in the report, from the same conference tables and CONVERT
// lines the report was built from, and the first conference of each list, which the report
// leaves out. The check (streamed_check.h) applies them line by line as its reading of the
// configuration hands each well-formed CONVERT line over, with the pairing the report read in it.
//
// Problems: a CONVERT line whose local or host conference is not listed, a line whose two names
// differ, a conference paired by more than one line, and local and host lists that look swapped
// (more than half of the pairings would be right the other way round, fewer than half are right
// as given; "right": both listed and the names the same or one the other cut short), one finding
// on the local list:
//
//   LOCAL.DAT: the local and host lists look swapped: 9 of 10 pairings would be right the other
//   way round, 0 are right as given
// Notes, which are no problems: a name that is the other cut short (the shorter one of 10
// characters or more), a line that pairs a list's first conference, a listed conference that no
// line pairs.
//
// The findings are values (finding.h); check_text.h writes them as lines.
#pragma once

#include <optional>
#include <string>

#include "app/check/finding.h"
#include "app/check/listed_conferences.h"
#include "app/run/convert_line.h"
#include "app/run/exit_status.h"

namespace zambro {

// The exit status the check gives a complete run: kProblems when there is a problem.
ExitStatus check_exit_status(const FindingCounts& counts);

// The rules on the line that stands at line_number (counting from 1) and pairs `pairing`.
// The finding on the pairing itself (not-listed, names-differ, cut-short); nothing when right.
std::optional<Finding> judge_pairing(long line_number, const Pairing& pairing,
                                     const ListedConferences& local, const ListedConferences& host);
// The note on a line that pairs the first conference of the side's list.
std::optional<Finding> first_conference_note(long line_number, const Pairing& pairing, Side side,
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

  void take(const Pairing& pairing, const ListedConferences& local, const ListedConferences& host);
  // The finding's text when the lists look swapped.
  std::optional<std::string> finding_text() const;
};

}  // namespace zambro
