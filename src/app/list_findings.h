// The findings on a conference list that only a second reading of it shows (list_survey.h), as
// the check adds them, each on its list's file:
//
//   bad-count       LOCAL.DAT:11: the count line "Local BBS Configured for" is not a whole
//                   number from 0 to 65,535
//   count-mismatch  HOST.DAT:11: the count says 6 conferences follow the first; the file lists 2
//   listed-twice    LOCAL.DAT:20: local 5 "Chat" is listed again: line 14 lists it as "General"
//
// The count is mismatched when fewer conferences than it says have a number the report's
// tables file, or when conferences follow past the count's end (the report leaves those out);
// the file's figure is then those covered and those after together. A count that is no whole
// number is a bad count only, with no mismatch beside it. A number listed twice is told at each
// repeat, naming the line of its previous listing (the finding names both lines); lines and
// names are quoted as read, their first 60 characters.
//
// The survey held the lines to what the run read of them (list_survey.h); its count line must
// also be the one the run counted by, which the run read before it loaded the list: otherwise
// the file changed since the run read it, a Fault that concerns the file as opened.
#pragma once

#include "app/conference_list.h"
#include "app/finding.h"
#include "app/list_survey.h"

namespace zambro {

// `list` is what the run read of the surveyed file, `opened` its native path.
void find_list_problems(const ListSurvey& survey, const ConferenceList& list,
                        const std::string& opened, Side side, CheckFindings& out);

}  // namespace zambro
