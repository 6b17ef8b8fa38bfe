// A second reading of the mail network's configuration file, for the check after the run: each
// CONVERT line, read by the one parser the report reads it by (convert_line.h), and each near
// miss is handed to a callback with its line number, as the file is read. Nothing is kept, so
// the pass costs the same memory for ten lines as for ten million; the callback keeps what it
// needs.
//
// A near miss is a line that is no CONVERT line, so the report skips it, but would be one but for
// the case of its word or the blanks before it: leading blanks and tabs aside and letter case
// aside, it begins with the word CONVERT not followed by a letter or digit ("convert=5,105",
// "  CONVERT=5,105"). Every other line is handed over to nobody.
//
// The line numbers are the run's (counting from 1, CR LF, CR or LF each one line end, a Ctrl-Z
// ends the file), so a finding lands on the line of the report's row.
//
// Faults: the file's own (it cannot be opened or read), and a file that differs from the lines
// the run read (second_reading.h).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/run/convert_line.h"
#include "app/run/line_digest.h"
#include "files/file_system.h"

namespace zambro {

struct SurveyedLine {
  long line_number;
  std::string_view text;               // valid during the call only
  std::optional<ConvertLine> convert;  // a CONVERT line's reading; nullopt for a near miss

  bool near_miss() const { return !convert; }
  bool well_formed() const { return convert && convert->well_formed(); }
  bool malformed() const { return convert && !convert->well_formed(); }
};

using SurveyedLineSink = std::function<void(const SurveyedLine& line)>;

bool is_near_miss(std::string_view line);
// How many blanks and tabs the line begins with: what a near miss holds before its word.
std::size_t leading_blanks(std::string_view line);

// Returns the number of lines in the file. `opened` is the native path as the run opened the
// file (RunRecord's config_path.opened), `run_read` the digest of what the run read of it
// (RunRecord's config_digest).
long survey_configuration(FileSystem& files, const std::string& opened, const LineDigest& run_read,
                          const SurveyedLineSink& sink);

}  // namespace zambro
