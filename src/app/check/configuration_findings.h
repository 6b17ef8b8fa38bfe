// The words of the findings on the configuration file that only a second reading of it shows
// (configuration_survey.h):
//
//   malformed            RNET.CFG:14: CONVERT 5,105: no "=" after CONVERT
//                        RNET.CFG:15: CONVERT=1.5,101: the local field "1.5" is not a plain
//                        whole number
//   no-conversion-lines  RNET.CFG: no CONVERT lines (lines 3, 7 start with "convert" in another
//                        case or after blanks)
//
// A malformed line is quoted as read (its first 60 characters, a field its first 20). A file
// with no pairing line at all gets one no-conversion-lines finding, on no line; it names the
// near misses (a line that is a pairing line but for the case of its word or the blanks before
// it), the first 10 by number and how many more there are. Near misses in a file that has
// pairing lines are no finding: such a file is read, and a near miss there is most often a
// pairing put aside on purpose.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "app/check/configuration_survey.h"
#include "app/run/run_record.h"

namespace zambro {

// The near misses a no-conversion-lines finding names by number.
inline constexpr std::size_t kNamedNearMisses = 10;
// The no-conversion-lines text, given the first near misses and how many there are in all.
std::string no_conversion_lines_text(const RunRecord& record, std::span<const long> named,
                                     long misses);
// The malformed finding's text on a malformed line.
std::string malformed_line_text(const SurveyedLine& line);

}  // namespace zambro
