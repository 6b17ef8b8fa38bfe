// The patch that --diff writes: the suggestions (check/suggestion.h) as a unified diff of the
// configuration, which GNU patch applies (`patch RNET.CFG < fix.diff`), after one comment line
// per suggestion that says why:
//
//   ./RNET.CFG:13: REASON
//   ./RNET.CFG:19: REASON
//   --- RNET.CFG
//   +++ RNET.CFG
//   @@ -10,10 +10,11 @@
//   ...
//
// The file is read again by its path as the run opened it, its raw lines as patch sees them
// (files/raw_line_reader.h), each line the run read held to the run's digest (a file changed
// since is the check's fault, "the file changed since the run read it"). The diff keeps the
// file's bytes: context and removed lines as they stand, a replaced line as its new text and the
// old line's own end, an added line ending as the line it follows ends. A line that has no end
// (the file's last, or one that a Ctrl-Z ends) gets the file's first line end (CR LF when the
// file has none) before the lines added after it, the last of which takes its place before
// whatever followed (the Ctrl-Z and the bytes after it, which the run never read).
//
// The headers name the file as the check's lines do (shown_path.h, shell_quoting.h). Patch skips
// the comments as text before the diff only while none of them reads as a line of a diff or of
// its headers ("--- ", "Index:", "Prereq:", digits followed by a, c or d, ...; patch also skips
// blanks and 'X' before such a word), so a name that is not absolute is written ./NAME there:
// each comment line then starts with "./" or "/" (or a drive, "C:"), which no line of a diff
// does, and still names the file for an editor.
//
// Where the file cannot be patched faithfully there is no diff, and the refusal says why: a
// line end that is a lone CR (patch would see one line where the run read two), a line to change
// whose bytes are not the text the run read (it holds NULs), a suggestion whose old text is not
// the line's, and a line the diff would show that is too long to keep.
//
// Memory is that of the suggestions and their hunks (unified_hunks.h keeps only the context), never
// the file's: a configuration of millions of lines costs what a short one does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/check/suggestion.h"
#include "app/run/run_record.h"
#include "files/file_system.h"

namespace zambro {

// The words of a suggestion's comment line after the name and the line, UTF-8.
using SuggestionReason = std::function<std::string(const Suggestion& suggestion)>;

struct DiffRefusal {
  long line = 0;  // the line of the configuration concerned, counting from 1; 0 for none
  std::string why;
};

struct ConfigurationDiff {
  std::string text;  // the comment lines and the diff; empty when refused or nothing is proposed
  std::optional<DiffRefusal> refusal;
};

// REQUIRES: record is that of a complete run that took its digests
ConfigurationDiff configuration_diff(const RunRecord& record, FileSystem& files,
                                     std::vector<Suggestion> suggestions,
                                     const SuggestionReason& reason);

// The note for standard error after "zambro: ": "RNET.CFG:7: no diff: WHY".
std::string diff_refusal_note(const RunRecord& record, const DiffRefusal& refusal);

}  // namespace zambro
