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
// The count's findings need the whole file read, the repeats only what stands before each, so
// the check takes them in two readings: the first tells the count's findings (and whether the
// file is the run's) before any finding is written, the second hands each repeat over as it
// reaches it, so that a list of millions of repeats is never held. What either keeps is
// bounded by the 65,536 numbers: the line and the quoted name of each one's last listing.
//
// Each reading holds the lines to what the run read of them (list_survey.h); its count line must
// also be the one the run counted by, which the run read before it loaded the list: otherwise
// the file changed since the run read it, a Fault that concerns the file as opened, thrown where
// the reading finds the change.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/check/finding.h"
#include "app/run/conference_list.h"
#include "app/run/run_record.h"
#include "files/file_system.h"

namespace zambro {

// A count's finding (bad-count or count-mismatch) with its text.
struct CountFinding {
  Finding finding;
  std::string text;
};

// `list` is what the run read of the list (its digest taken), `path` where the run read it.
// Returns the count's finding, if any.
std::optional<CountFinding> find_count_problems(FileSystem& files, const ConferenceList& list,
                                                const InputPath& path, Side side);

// A listed-twice finding as its reading makes it: the finding (lines_count 2), its text and the
// two lines it names; all three are valid during the call only.
using ListedTwiceSink =
    std::function<void(const Finding& finding, std::string_view text, std::span<const long> lines)>;

// Reads the list again and hands sink each listed-twice finding in the order of its line.
void hand_over_listed_twice(FileSystem& files, const ConferenceList& list, const InputPath& path,
                            Side side, const ListedTwiceSink& sink);

}  // namespace zambro
