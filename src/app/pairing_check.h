// The check of the pairings: from the record of a complete run it finds what an operator would
// otherwise look for in the report, from the same conference tables and pairing lines the
// report was built from, and the first conference of each list, which the report leaves out.
//
// Problems: a conversion line whose local or host conference is not listed (or that names no
// host conference), a line whose two names differ, a conference paired by more than one line.
// Notes, which are no problems: a name that is the other cut short (the shorter one of 10
// characters or more), a line that pairs a list's first conference, a listed conference that no
// line pairs.
//
// The findings come back as values (finding.h), ordered as a compiler orders its messages;
// check_text.h writes them as lines.
#pragma once

#include "app/exit_status.h"
#include "app/finding.h"
#include "app/run_record.h"

namespace zambro {

// REQUIRES: record is the record of a complete run that kept its pairing lines.
CheckFindings check_pairings(const RunRecord& record);

// The exit status the check gives a complete run: kProblems when there is a problem.
ExitStatus check_exit_status(const CheckFindings& findings);

}  // namespace zambro
