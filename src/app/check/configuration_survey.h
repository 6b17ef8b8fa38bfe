// A second reading of the mail network's configuration file, for the check after the run: every
// line is judged by check_convert_line (convert_line_check.h) and each pairing line, near miss
// and malformed line is handed to a callback with its line number, as the file is read. Nothing
// is kept, so the pass costs the same memory for ten lines as for ten million; the callback
// keeps what it needs.
//
// The line numbers are the run's (counting from 1, CR LF, CR or LF each one line end, a Ctrl-Z
// ends the file), so a finding lands on the line of the report's row.
//
// Faults: the file's own (it cannot be opened or read), and a file that differs from the lines
// the run read (second_reading.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/check/convert_line_check.h"
#include "app/run/line_digest.h"
#include "files/file_system.h"

namespace zambro {

struct SurveyedLine {
  long line_number;
  std::string_view text;       // valid during the call only
  ConvertLineVerdict verdict;  // never of kind kOther
};

using SurveyedLineSink = std::function<void(const SurveyedLine& line)>;

// Returns the number of lines in the file. `opened` is the native path as the run opened the
// file (RunRecord's config_path.opened), `run_read` the digest of what the run read of it
// (RunRecord's config_digest).
long survey_configuration(FileSystem& files, const std::string& opened, const LineDigest& run_read,
                          const SurveyedLineSink& sink);

}  // namespace zambro
