/*
 * Turns the outcome of surveying a configuration's lines into the message wording of findings.
 * Three functions each word one kind of finding: no usable lines at all, a line that nearly
 * matches the word, and a malformed line. The last leaves the reason to flaw_text, which works
 * from the flaw and field position already parsed and does not parse the line again.
 */
#include "app/check/configuration_findings.h"

#include <algorithm>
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

// Anything but kLocal is named as the host field, so the caller must handle kNone first.
std::string_view field_name(ConvertField field) {
  return field == ConvertField::kLocal ? "the local field" : "the host field";
}

}  // namespace

// The numbers in named may be fewer than misses; the wording needs at least one when misses is not
// 0.
std::string no_convert_lines_text(std::span<const long> named, long misses) {
  std::string text = "no ";
  text.append(kConvertWord).append(" lines");
  if (misses == 0) return text;
  text += misses == 1 ? " (line " : " (lines ";
  for (std::size_t i = 0; i < named.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(named[i]);
  }
  const long more = misses - static_cast<long>(named.size());
  if (more > 0) text.append(" and ").append(std::to_string(more)).append(" more");
  text += misses == 1 ? " starts" : " start";
  text.append(" with \"").append(lower_case(kConvertWord));
  return text + "\" in another case or after blanks)";
}

std::string near_miss_text(const SurveyedLine& line) {
  const std::size_t blanks = leading_blanks(line.text);
  // A near miss in capitals has blanks before it, or it would be a CONVERT line.
  const bool other_case = !line.text.substr(blanks).starts_with(kConvertWord);
  std::string text = input_excerpt(line.text);
  text.append(": ").append(kConvertWord);
  if (other_case) text += " in another case";
  if (other_case && blanks > 0) text += " and";
  if (blanks > 0) text += " after blanks";
  return text;
}

// The line's convert must hold a value, as it is dereferenced unchecked.
std::string malformed_line_text(const SurveyedLine& line) {
  std::string text = input_excerpt(line.text);
  text.append(": ").append(flaw_text(*line.convert, line.text, kFieldExcerpt));
  return text;
}

// The field's position counts from the start of line, so line must be the very text that was
// parsed.
std::string flaw_text(const ConvertLine& parsed, std::string_view line, std::size_t quote_limit) {
  // Built by appending: a quoted field may be as long as a line, beyond what the program's own
  // string operations take.
  std::string text(parsed.field == ConvertField::kNone ? "" : field_name(parsed.field));
  const auto quoting_field = [&](std::string_view what) {
    text.append(" \"").append(
        line.substr(parsed.field_begin, std::min(parsed.field_size, quote_limit)));
    // The dots stand outside the limit: a field of quote_limit bytes is quoted whole, one byte
    // more is cut and marked.
    if (parsed.field_size > quote_limit) text += "...";
    text += '"';
    return text.append(what);
  };
  switch (parsed.flaw) {
    case ConvertLineFlaw::kWordRunsOn:
      return "a letter or digit follows the word CONVERT";
    case ConvertLineFlaw::kNoEquals:
      return "no \"=\" after CONVERT";
    case ConvertLineFlaw::kTextBeforeEquals:
      return "text between CONVERT and the \"=\"";
    case ConvertLineFlaw::kEmptyField:
      return text.append(" is empty");
    case ConvertLineFlaw::kNotPlain:
      return quoting_field(" is not a plain whole number");
    case ConvertLineFlaw::kOutOfRange:
      return quoting_field(" is outside 0 to 65,535");
    case ConvertLineFlaw::kNoHostField:
      return "no \",\" and host field after the local field";
    case ConvertLineFlaw::kThirdField:
      return "a \",\" after the host field";
    case ConvertLineFlaw::kNone:
      break;
  }
  return text;
}

}  // namespace zambro
