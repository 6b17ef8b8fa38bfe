// The collected check's findings (collected_check.h) as the check's text lines, each made whole
// from the finding and the findings it belongs to: the reference for the lines the program
// writes piece by piece as its check hands the findings over (check_text.h). The lines are
// those that check_text.h describes, without their line ends.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/run/run_record.h"
#include "testing/reference/check_findings.h"

namespace zambro {

// The message of any finding, paired-twice included, with the lines it names.
// REQUIRES: finding is one of findings, which record's check produced.
std::string finding_message(const Finding& finding, const CheckFindings& findings,
                            const RunRecord& record);

// REQUIRES: finding is one of findings, which record's check produced.
std::string finding_line(const Finding& finding, const CheckFindings& findings,
                         const RunRecord& record);

std::string summary_line(const CheckFindings& findings);

// Hands sink every finding's line in order, then the summary line.
void write_check_text(const CheckFindings& findings, const RunRecord& record,
                      const std::function<void(std::string_view line)>& sink);

}  // namespace zambro
