/*
 * Sorts one configuration line into a verdict and words the flaw of a malformed one.
 * check_convert_line sends a line that is no report row to near_miss_or_other; a row is checked up
 * to its "=", then judge_value splits the rest and judge_field judges each number. The first flaw
 * found is returned at once, so the order of the tests decides which reason a line gets. A verdict
 * holds offsets into the whole line rather than text, so flaw_text must be given the same line.
 */
#include "app/check/convert_line_check.h"

#include <algorithm>

#include "app/check/plain_number.h"
#include "app/run/conversion_line.h"
#include "text/ascii.h"

namespace zambro {
namespace {

constexpr std::string_view kWord = "CONVERT";

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_word_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool only_blanks(std::string_view text) {
  for (const char c : text) {
    if (!is_blank(c)) return false;
  }
  return true;
}

// True when the text begins with the word, in any case, and the word does not run on.
bool begins_with_word(std::string_view text) {
  return text.size() >= kWord.size() &&
         equal_ignoring_ascii_case(text.substr(0, kWord.size()), kWord) &&
         (text.size() == kWord.size() || !is_word_character(text[kWord.size()]));
}

// Expects a line that is no report row, since begins_with_word would match a proper CONVERT line
// as well. The verdict starts as kOther and changes only on a match.
ConvertLineVerdict near_miss_or_other(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  ConvertLineVerdict verdict;
  if (begins_with_word(line.substr(start))) verdict.kind = ConvertLineKind::kNearMiss;
  return verdict;
}

ConvertLineVerdict malformed(ConvertLineFlaw flaw) {
  ConvertLineVerdict verdict;
  verdict.kind = ConvertLineKind::kMalformed;
  verdict.flaw = flaw;
  return verdict;
}

// A field of the line: where it stands and its text.
struct Field {
  std::size_t begin;
  std::string_view text;
};

// The flaw of one number field, or a verdict of kind kWellFormed with the number in `local`.
ConvertLineVerdict judge_field(Field field, ConvertField which) {
  const PlainNumber number = read_plain_number(field.text);
  ConvertLineVerdict verdict;
  switch (number.form) {
    case PlainNumberForm::kWhole:
      verdict.kind = ConvertLineKind::kWellFormed;
      // The number goes in `local` for either field; judge_value moves a host number to its place.
      verdict.local = number.value;
      return verdict;
    case PlainNumberForm::kEmpty:
      verdict = malformed(ConvertLineFlaw::kEmptyField);
      break;
    case PlainNumberForm::kOutOfRange:
      verdict = malformed(ConvertLineFlaw::kOutOfRange);
      break;
    case PlainNumberForm::kNotPlain:
      verdict = malformed(ConvertLineFlaw::kNotPlain);
      break;
  }
  // Trims the blanks so that only the field itself is quoted. An all-blank field ends with size 0
  // just after its blanks: in "CONVERT=5, ;x" the host field begins at 10 and field_begin becomes
  // 11.
  std::size_t first = 0;
  std::size_t end = field.text.size();
  while (first < end && is_blank(field.text[first])) ++first;
  while (end > first && is_blank(field.text[end - 1])) --end;
  verdict.field = which;
  verdict.field_begin = field.begin + first;
  verdict.field_size = end - first;
  return verdict;
}

// The fields of the value part (what follows the "="), which starts at `begin` in the line.
ConvertLineVerdict judge_value(std::size_t begin, std::string_view value) {
  // The comment is cut before any "," is looked for, so "CONVERT=5;1,2" leaves "5" and has no host
  // field.
  const std::string_view body = value.substr(0, value.find(';'));
  const std::size_t comma = body.find(',');
  const ConvertLineVerdict local =
      judge_field({begin, body.substr(0, comma)}, ConvertField::kLocal);
  // Judged before the missing "," so that "CONVERT=" is reported as an empty local field, not as
  // lacking a host field. With no ",", the local field is the whole body.
  if (local.kind == ConvertLineKind::kMalformed) return local;
  if (comma == std::string_view::npos) return malformed(ConvertLineFlaw::kNoHostField);
  const std::string_view rest = body.substr(comma + 1);
  const std::size_t second_comma = rest.find(',');
  const ConvertLineVerdict host =
      judge_field({begin + comma + 1, rest.substr(0, second_comma)}, ConvertField::kHost);
  if (host.kind == ConvertLineKind::kMalformed) return host;
  // Comes after the host field's own flaws: "CONVERT=5,105,7" gets this reason because 105 is
  // sound, while "CONVERT=5,x,7" is blamed on "x".
  if (second_comma != std::string_view::npos) return malformed(ConvertLineFlaw::kThirdField);
  ConvertLineVerdict verdict;
  verdict.kind = ConvertLineKind::kWellFormed;
  verdict.local = local.local;
  verdict.host = host.local;
  return verdict;
}

std::string_view field_name(ConvertField field) {
  return field == ConvertField::kLocal ? "the local field" : "the host field";
}

}  // namespace

ConvertLineVerdict check_convert_line(std::string_view line) {
  if (!is_conversion_line(line)) return near_miss_or_other(line);
  const std::string_view after_word = line.substr(kWord.size());
  // Tested before the "=" is sought, so "CONVERTX 5" is a word that runs on, not a line without
  // "=".
  if (!after_word.empty() && is_word_character(after_word.front())) {
    return malformed(ConvertLineFlaw::kWordRunsOn);
  }
  const std::size_t equals = after_word.find('=');
  if (equals == std::string_view::npos) return malformed(ConvertLineFlaw::kNoEquals);
  if (!only_blanks(after_word.substr(0, equals))) {
    return malformed(ConvertLineFlaw::kTextBeforeEquals);
  }
  // The first argument is the value's offset in the whole line: for "CONVERT = 3 , 103" it is 7 +
  // 1 + 1 = 9.
  return judge_value(kWord.size() + equals + 1, after_word.substr(equals + 1));
}

std::string flaw_text(const ConvertLineVerdict& verdict, std::string_view line,
                      std::size_t quote_limit) {
  // Built by appending: a quoted field may be as long as a line, beyond what the program's own
  // string operations take.
  std::string text(verdict.field == ConvertField::kNone ? "" : field_name(verdict.field));
  // Adds the quoted field after its name. The dots appear only when something was cut, so a field
  // exactly quote_limit long is quoted whole.
  const auto quoting_field = [&](std::string_view what) {
    text.append(" \"").append(
        line.substr(verdict.field_begin, std::min(verdict.field_size, quote_limit)));
    if (verdict.field_size > quote_limit) text += "...";
    text += '"';
    return text.append(what);
  };
  switch (verdict.flaw) {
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
