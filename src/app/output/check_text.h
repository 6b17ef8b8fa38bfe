// The check's findings as text, one line each as compilers write theirs, so that an editor can
// jump to the line:
//
//   RNET.CFG:13: local 6 "For Sale" paired with host 106 "Buy & Sell": names differ
//   LOCAL.DAT: note: local 10 "Local News" is paired by no CONVERT line
//
// in the findings' order: by file (the configuration, the local list, the host list), then by
// line, a file's findings on no line first; the findings that explain many others come before
// all of them (streamed_check.h).
// A file is named as it was opened (finding_file_name), relative to the current directory when
// inside it and absolute otherwise (shown_path.h), so that the name leads to the real file whatever
// case or separators were typed. A summary line ends the output, short enough for a terminal's
// line: the counts of problems and of notes, each with the kinds that occur, most first (kinds of
// equal count in the order of FindingKind); a count of none names no kinds:
//
//   zambro: 10 conversion lines checked: 3 problems (2 names-differ, 1 not-listed), 4 notes
//   (3 unpaired, 1 cut-short)
//   zambro: 10 conversion lines checked: 0 problems, 0 notes
//
// (one line each). The JSON document keeps every kind's count for scripts.
//
// With colour (colour_choice.h) a line is coloured as a compiler's diagnostic: "FILE:LINE:" in
// bold, a problem's message in red, "note:" and its message in cyan, the summary in bold; each
// coloured piece is closed (colour_codes.h). The names in the lines are already made safe for a
// terminal, so that nothing but these sequences reaches it. Without notes the note lines are
// left out; the summary still counts them.
//
// The lines The lines are UTF-8, without a line end: the file names as their native bytes
// (one with a control character in the shell's quoted form, shell_quoting.h, so that the line
// stays one line and drives no terminal), the messages turned from code page 437 as the screen
// dump turns them, every control byte as its glyph.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/check/finding.h"
#include "app/check/streamed_check.h"
#include "app/run/run_record.h"

namespace zambro {

using CheckLineSink = std::function<void(std::string_view line)>;

std::string summary_line(const FindingCounts& counts);

// How the lines are written.
struct CheckTextStyle {
  bool colour = false;
  bool notes = true;
};

// Writes each finding the streamed check hands over as its line and a line end, in pieces: a
// paired-twice finding's list of lines, which can run to megabytes, is never held whole. The
// files' names are worked out once, not for each of millions of lines.
class CheckLineWriter {
 public:
  // record and sink outlive the writer.
  CheckLineWriter(const RunRecord& record, const CheckLineSink& sink, CheckTextStyle style = {});

  void write(const StreamedFinding& finding);
  // The summary line and its line end.
  void write_summary(const FindingCounts& counts);

 private:
  void start_line(const Finding& finding);
  void end_line();
  void open_message_colour(const Finding& finding);
  void close_colour();

  const RunRecord& record_;
  const CheckLineSink& sink_;
  CheckTextStyle style_;
  std::array<std::string, 3> file_names_;  // by FindingFile
  std::string piece_;
};

}  // namespace zambro
