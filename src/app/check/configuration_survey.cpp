/*
 * Reads the configuration file again from start to end and hands each CONVERT line and each near
 * miss to the sink in file order. A CONVERT line goes with its parsed reading, a near miss with
 * nullopt, and that difference is how the sink tells them apart.
 */
#include "app/check/configuration_survey.h"

#include "app/check/second_reading.h"
#include "text/ascii.h"

namespace zambro {
namespace {

bool is_word_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::size_t leading_blanks(std::string_view line) {
  std::size_t blanks = 0;
  while (blanks < line.size() && is_space_or_tab(line[blanks])) ++blanks;
  return blanks;
}

bool is_near_miss(std::string_view line) {
  // The test below ignores case, so it would accept a true CONVERT line too.
  if (is_convert_line(line)) return false;
  const std::string_view text = line.substr(leading_blanks(line));
  return text.size() >= kConvertWord.size() &&
         equal_ignoring_ascii_case(text.substr(0, kConvertWord.size()), kConvertWord) &&
         (text.size() == kConvertWord.size() || !is_word_character(text[kConvertWord.size()]));
}

long survey_configuration(FileSystem& files, const std::string& opened, const LineDigest& run_read,
                          const SurveyedLineSink& sink) {
  SecondReading file(files, opened, run_read);
  std::string line;
  long line_number = 0;
  while (!file.at_end()) {
    // Each read reuses this buffer, so the view given to the sink does not outlast the call.
    line_number = file.read_line(line);
    if (is_convert_line(line)) {
      sink({line_number, line, parse_convert_line(line)});
    } else if (is_near_miss(line)) {
      sink({line_number, line, std::nullopt});
    }
  }
  return line_number;
}

}  // namespace zambro
