// The message text of a finding, in code page 437 like the names it quotes, without the file,
// the line or "note:" (which the output format adds). A conference is named as the report shows
// it: `local 5 "SYSOPS"` (the number line without its surrounding blanks, the name line without
// its trailing blanks); a number its list does not carry, `host 112`; and a side the line names
// no conference for, `no host conference`.
//
//   not-listed        local 12 paired with host 112: local and host not listed
//   names-differ      local 6 "For Sale" paired with host 106 "Buy & Sell": names differ
//   cut-short         local 5 "Fishing" paired with host 105 "Fishing & Boats": local name
//                     cut short
//   paired-twice      local 2 "General" paired by 3 CONVERT lines: 4, 6, 8
//   first-conference  local 1 "General Mess" is the first conference of its list, which
//                     compare.rpt leaves out
//   unpaired          host 110 "Weather" is paired by no CONVERT line
//
// The kinds that only a second reading of the files finds keep the words they were found with
// (configuration_findings.h, list_findings.h, pairing_check.h); a near miss's words go on to
// name the report:
//
//   malformed            CONVERT 5,105: no "=" after CONVERT
//   near-miss            convert=5,105: CONVERT in another case, so compare.rpt leaves the
//                        line out
//   no-conversion-lines  no CONVERT lines (lines 3, 7 start with "convert" in another case or
//                        after blanks)
//   bad-count            the count line "CONVERT=4,104" is not a whole number from 0 to 65,535
//   count-mismatch       the count says 6 conferences follow the first; the file lists 2
//   listed-twice         local 5 "Chat" is listed again: line 14 lists it as "General"
//   lists-swapped        the local and host lists look swapped: 9 of 10 pairings would be right
//                        the other way round, 0 are right as given
//
// CONVERT lines are named by that word (convert_line.h), the report by the record's path.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/check/finding.h"
#include "app/run/run_record.h"

namespace zambro {

// The file the finding is about as it was opened (native bytes), relative to the record's
// current directory when inside it and absolute otherwise (shown_path.h), so that the name leads
// to the real file whatever case or separators were typed.
std::string finding_file_name(const Finding& finding, const RunRecord& record);
// The member of that file the run read, for a list that came in a packet; "" for a file read
// itself. A check line names it after the file (with_member, shown_path.h).
const std::string& finding_member(const Finding& finding, const RunRecord& record);

// Appends a conference as the messages name it after the word of its side: `6 "For Sale"`, or
// the number alone when its list does not carry it.
void append_conference_text(std::string& out, const RunRecord& record, Side side,
                            ConferenceNumber number);

// The message of a finding of any kind but paired-twice, given the text kept with it (if any).
std::string finding_message(const Finding& finding, std::optional<std::string_view> text,
                            const RunRecord& record);
// A paired-twice finding's message up to its list of lines, which follows with ", " between
// the lines: `local 2 "General" paired by 3 CONVERT lines: `.
std::string paired_twice_head(const Finding& finding, std::size_t lines, const RunRecord& record);

}  // namespace zambro
