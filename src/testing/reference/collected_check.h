// The whole check in its plainest form, every finding collected and then sorted: the reference
// that the program's check, which hands each finding over as it makes it and keeps none
// (streamed_check.h), is held to finding for finding, word for word and in the same order. Its
// memory grows with the findings.
//
// check_run takes what a second reading of the three files shows as the program's check does
// (configuration_survey.h, list_findings.h, the same faults), and judges the well-formed CONVERT
// lines by the rules of pairing_check.h, counting the pairings first and then going over the lines
// again. check_pairings applies those rules to CONVERT lines given to it.
#pragma once

#include <span>

#include "app/check/pairing_check.h"
#include "app/run/exit_status.h"
#include "app/run/run_record.h"
#include "files/file_system.h"
#include "testing/reference/check_findings.h"
#include "testing/reference/convert_lines.h"

namespace zambro {

// REQUIRES: record is the record of a complete run that took its digests.
CheckFindings check_run(const RunRecord& record, FileSystem& files);

// The rules on the given lines, in file order: those the check judges, as if they were every
// CONVERT line of the configuration.
// REQUIRES: record is the record of a complete run.
CheckFindings check_pairings(const RunRecord& record, std::span<const NumberedPairing> lines);

ExitStatus check_exit_status(const CheckFindings& findings);

}  // namespace zambro
