// The check of the pairings: from the record of a complete run it finds what an operator would
// otherwise look for in the report, from the same conference tables and pairing lines the
// report was built from.
//
// Problems: a conversion line whose local or host conference is not listed (or that names no
// host conference), a line whose two names differ, a conference paired by more than one line.
// Notes, which are no problems: a name that is the other cut short, a listed conference that no
// line pairs.
//
// Each finding is one line as compilers write theirs, so that an editor can jump to it:
//
//   RNET.CFG:13: local 6 "For Sale" paired with host 106 "Buy & Sell": names differ
//   LOCAL.DAT: note: local 10 "Local News" is paired by no CONVERT line
//
// and a summary line ends the output. The lines are the files' code page 437 bytes, without a
// line end; showing them is the caller's business.
//
// The record names each line by its format's word ("paired by 2 CONVERT lines").
#pragma once

#include <functional>
#include <string_view>

#include "app/exit_status.h"
#include "app/run_record.h"

namespace zambro {

struct CheckTally {
  long lines_checked = 0;
  long not_listed = 0;
  long names_differ = 0;
  long paired_twice = 0;  // conferences, each counted once however many lines pair it
  long notes = 0;
  long problems() const { return not_listed + names_differ + paired_twice; }
};

using CheckLineSink = std::function<void(std::string_view line)>;

// Hands the findings to sink in the order of their lines, then the notes on unpaired
// conferences (local, then host, by number), then the summary line.
// REQUIRES: record is the record of a complete run that kept its pairing lines.
CheckTally check_pairings(const RunRecord& record, const CheckLineSink& sink);

// The exit status the check gives a complete run: kProblems when there is a problem.
ExitStatus check_exit_status(const CheckTally& tally);

}  // namespace zambro
