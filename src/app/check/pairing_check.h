// The rules of the check on the pairings: from the record of a complete run they find what an
// operator would otherwise look for in the report, from the same conference tables and pairing
// lines the report was built from, and the first conference of each list, which the report
// leaves out. The check (streamed_check.h) applies them line by line as its reading of the
// configuration hands each well-formed pairing line over.
//
// Problems: a pairing line whose local or host conference is not listed, a line whose two names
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
#include "app/check/listed_conference.h"
#include "app/run/conversion_line.h"
#include "app/run/exit_status.h"

namespace zambro {

// A pairing line as the rules judge it: where it stands and what it pairs.
struct PairingLine {
  long line_number;  // counting the file's lines from 1
  ConversionPair pair;
};

// The exit status the check gives a complete run: kProblems when there is a problem.
ExitStatus check_exit_status(const FindingCounts& counts);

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
