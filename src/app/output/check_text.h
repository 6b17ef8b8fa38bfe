// The check's findings as text, one line each as compilers write theirs, so that an editor can
// jump to the line:
//
//   RNET.CFG:13: local 6 "For Sale" paired with host 106 "Buy & Sell": names differ
//   LOCAL.DAT: note: local 10 "Local News" is paired by no CONVERT line
//
// in the findings' order: by file (the configuration, the local list, the host list), then by
// line, a file's findings on no line first.
// A file is named as it was opened (finding_file_name), relative to the current directory when
// inside it and absolute otherwise (shown_path.h), so that the name leads to the real file whatever
// case or separators were typed. A summary line ends the output, with the count of every kind under
// its name, the problems' kinds and then the notes' kinds, in a fixed order, so that a script can
// pick out any count:
//
//   zambro: 10 conversion lines checked: 2 problems (1 not-listed, 1 names-differ,
//   0 paired-twice, ...), 4 notes (1 cut-short, 0 first-conference, 3 unpaired)
//
// (one line). The lines are UTF-8, without a line end: the file names as their native bytes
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

// Writes each finding the streamed check hands over as its line and a line end, in pieces: a
// paired-twice finding's list of lines, which can run to megabytes, is never held whole. The
// files' names are worked out once, not for each of millions of lines.
class CheckLineWriter {
 public:
  // record and sink outlive the writer.
  CheckLineWriter(const RunRecord& record, const CheckLineSink& sink);

  void write(const StreamedFinding& finding);

 private:
  void start_line(const Finding& finding);

  const RunRecord& record_;
  const CheckLineSink& sink_;
  std::array<std::string, 3> file_names_;  // by FindingFile
  std::string piece_;
};

}  // namespace zambro
