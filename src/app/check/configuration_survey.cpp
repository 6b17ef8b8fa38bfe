#include "app/check/configuration_survey.h"

#include "app/check/second_reading.h"

namespace zambro {

long survey_configuration(FileSystem& files, const std::string& opened, const LineDigest& run_read,
                          const SurveyedLineSink& sink) {
  SecondReading file(files, opened, run_read);
  std::string line;
  long line_number = 0;
  while (!file.at_end()) {
    line_number = file.read_line(line);
    const ConvertLineVerdict verdict = check_convert_line(line);
    if (verdict.kind != ConvertLineKind::kOther) sink({line_number, line, verdict});
  }
  return line_number;
}

}  // namespace zambro
