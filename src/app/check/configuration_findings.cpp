#include "app/check/configuration_findings.h"

#include <cstddef>
#include <string>

#include "app/check/configuration_survey.h"
#include "app/check/input_excerpt.h"

namespace zambro {
namespace {

std::string lower_case(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

std::string no_conversion_lines_text(const RunRecord& record, std::span<const long> named,
                                     long misses) {
  std::string text = "no ";
  text.append(record.pairing_word).append(" lines");
  if (misses == 0) return text;
  text += misses == 1 ? " (line " : " (lines ";
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(named[i]);
  }
  const long more = misses - static_cast<long>(named.size());
  if (more > 0) text.append(" and ").append(std::to_string(more)).append(" more");
  text += misses == 1 ? " starts" : " start";
  text.append(" with \"").append(lower_case(record.pairing_word));
  return text + "\" in another case or after blanks)";
}

std::string malformed_line_text(const SurveyedLine& line) {
  std::string text = input_excerpt(line.text);
  text.append(": ").append(flaw_text(line.verdict, line.text, kFieldExcerpt));
  return text;
}

}  // namespace zambro
