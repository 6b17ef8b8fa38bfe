// The words of the findings on the configuration file that only a second reading of it shows
// (configuration_survey.h):
//
//   malformed            RNET.CFG:14: CONVERT 5,105: no "=" after CONVERT
//                        RNET.CFG:15: CONVERT=1.5,101: the local field "1.5" is not a plain
//                        whole number
//   near-miss            RNET.CFG:13: convert=5,105: CONVERT in another case
//                        RNET.CFG:16:   CONVERT=7,107: CONVERT after blanks
//   no-conversion-lines  RNET.CFG: no CONVERT lines (lines 3, 7 start with "convert" in another
//                        case or after blanks)
//
// A malformed line is quoted as read (its first 60 characters, a field its first 20), with its
// flaw (convert_line.h) in a few words. A near miss (configuration_survey.h) is quoted the same
// way, with what keeps it from being a CONVERT line; the text line goes on to say that the report
// leaves it out (finding_text.h). Every near miss is a finding of its own, whether or not the
// file has CONVERT lines: a pairing typed in lower case or indented is lost from the report
// without a word, and one put aside on purpose is better put aside as a comment. A file with no
// CONVERT line at all also gets one no-conversion-lines finding, on no line, which names the near
// misses, the first 10 by number and how many more there are.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "app/check/configuration_survey.h"
#include "app/run/convert_line.h"

namespace zambro {

// The near misses a no-conversion-lines finding names by number.
inline constexpr std::size_t kNamedNearMisses = 10;
// The no-conversion-lines text, given the first near misses and how many there are in all.
std::string no_convert_lines_text(std::span<const long> named, long misses);
// The near-miss finding's text on a near miss: the line quoted and what is off in it.
// REQUIRES: line.near_miss()
std::string near_miss_text(const SurveyedLine& line);
// The malformed finding's text on a malformed line.
// REQUIRES: line.malformed()
std::string malformed_line_text(const SurveyedLine& line);

// What is wrong with a malformed CONVERT line, in a few words that quote the field: `the local
// field "1.5" is not a plain whole number`, `no "=" after CONVERT`. A field longer than
// quote_limit is quoted by its first quote_limit characters and "...".
// REQUIRES: parsed is parse_convert_line(line) and is not well-formed.
std::string flaw_text(const ConvertLine& parsed, std::string_view line,
                      std::size_t quote_limit = std::string_view::npos);

}  // namespace zambro
