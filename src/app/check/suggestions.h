// The changes to the configuration that the check proposes (suggestion.h): only where the fix is
// mechanical and the lists leave no doubt about it. Everything else stays a finding for the
// sysop's judgement.
//
// A pairing is what a well-formed CONVERT line pairs, and what a near miss (configuration_survey.h)
// would pair if it were spelled as a CONVERT line: without the blanks and tabs before it, its
// first 7 characters in capitals. A near miss is the sysop's pairing all the same, only the
// report skips it, so it keeps its conferences from being paired anew. A malformed line pairs
// nothing, but the conferences that the report reads in it take no part in any change, and so do
// those that a near miss would be read as pairing if its corrected spelling were malformed: the
// sysop must mend such a line first, and a change beside it could leave a conference paired
// twice once it is mended.
//
// A local conference's match is its mate by name (name_mates.h). The changes:
//   - a near miss corrected, unless another line pairs its local or its host conference too, or
//     the corrected line would pair a list's first conference;
//   - a line that alone pairs a listed local conference whose pairing is a problem (the host not
//     listed, or the names differ: a name cut short is no problem), given the local conference
//     has a mate that no line pairs: the host field's digits become the mate's number, padded
//     with zeros to their old width when they had leading zeros; blanks, comment and all else
//     stay. A near miss that is corrected and renumbered is one change;
//   - a listed local conference that no line pairs, whose mate no line pairs: a new line
//     `CONVERT=local,host`, after the last line that is or becomes a CONVERT line (the file's last
//     line when there is none, line 0 when the file is empty), the new lines in increasing local
//     number.
// The changes take account of each other: a host conference that a renumbered line leaves is
// paired by no line any more, so it may be the mate that another line is renumbered to or a new
// line pairs, and a near miss whose host conference another line leaves may be corrected. So
// applying them all leaves nothing more to propose. No two changes pair the same host conference.
//
// The changes come in the order of their lines, the new lines last.
//
// The configuration is read twice, the first reading counting how many lines pair each
// conference, the second writing the changes; what is kept is a few values per conference
// number, whatever the file's length.
//
// Faults: those of the check's readings (second_reading.h: a file that cannot be read, or that
// changed since the run read it), as zambro::Fault.
#pragma once

#include <vector>

#include "app/check/suggestion.h"
#include "app/run/run_record.h"
#include "files/file_system.h"

namespace zambro {

// REQUIRES: record is the record of a complete run that took its digests.
std::vector<Suggestion> make_suggestions(const RunRecord& record, FileSystem& files);

}  // namespace zambro
