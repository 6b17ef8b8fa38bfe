// Any CONVERT line is read by the one parser without throwing, into a pairing whose sides are
// conference numbers 0 to 65,535 or empty and a flaw that says whether it is well-formed:
//   - the pairing is the one that reading each field by position and the full number rules
//     gives (the reference, testing/reference/convert_lines.h), whatever shortcut the parser
//     takes for the usual lines; a line without a "," after its "=" has no host side; more text
//     after a ";" comment mark changes nothing;
//   - a well-formed line has both sides, points at no field, has only blanks between the word
//     and its "=", and its fields are plain whole numbers of those values; a malformed one names
//     a flaw that the check can word, and a flaw in a field points inside the line at a field
//     that the plain number rules read as the flaw says;
//   - a line is a near miss only when it is no CONVERT line.
// A plain whole number is the number the tables file a number line under.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/check/configuration_findings.h"
#include "app/check/configuration_survey.h"
#include "app/run/conference_number.h"
#include "app/run/convert_line.h"
#include "app/run/plain_number.h"
#include "fuzz_check.h"
#include "testing/reference/convert_lines.h"

namespace {

using namespace zambro;

ConvertLine parse(std::string_view line) {
  try {
    return parse_convert_line(line);
  } catch (...) {
    FUZZ_FAIL("parse_convert_line threw");
  }
  return {};
}

// The value part: what follows the first "=", the whole line without one.
std::string_view value_part(std::string_view line) {
  const std::size_t equals = line.find('=');
  return equals == std::string_view::npos ? line : line.substr(equals + 1);
}

// True when the line ends in a comment: a ";" in the host field, or in the value part when
// there is no host field.
bool ends_in_comment(std::string_view value) {
  const std::size_t comma = value.find(',');
  const std::size_t from = comma == std::string_view::npos ? 0 : comma + 1;
  return value.find(';', from) != std::string_view::npos;
}

bool only_blanks(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// A well-formed line as a person reads it: the word, blanks, the "=", and the two fields around
// the "," of the value part before its comment.
void check_well_formed(std::string_view line, const ConvertLine& parsed) {
  FUZZ_CHECK(parsed.field == ConvertField::kNone);
  FUZZ_CHECK(parsed.pairing.local && parsed.pairing.host);
  const std::size_t equals = line.find('=');
  FUZZ_CHECK(equals != std::string_view::npos);
  FUZZ_CHECK(only_blanks(line.substr(kConvertWord.size(), equals - kConvertWord.size())));
  const std::string_view body = value_part(line).substr(0, value_part(line).find(';'));
  const std::size_t comma = body.find(',');
  FUZZ_CHECK(comma != std::string_view::npos);
  const PlainNumber local = read_plain_number(body.substr(0, comma));
  const PlainNumber host = read_plain_number(body.substr(comma + 1));
  FUZZ_CHECK(local.form == PlainNumberForm::kWhole && local.value == *parsed.pairing.local);
  FUZZ_CHECK(host.form == PlainNumberForm::kWhole && host.value == *parsed.pairing.host);
}

// A flaw in a field is what the plain number rules say of the field it points at.
void check_malformed(std::string_view line, const ConvertLine& parsed) {
  FUZZ_CHECK(!flaw_text(parsed, line).empty());
  if (parsed.field == ConvertField::kNone) return;
  const PlainNumberForm form =
      read_plain_number(line.substr(parsed.field_begin, parsed.field_size)).form;
  switch (parsed.flaw) {
    case ConvertLineFlaw::kEmptyField:
      FUZZ_CHECK(form == PlainNumberForm::kEmpty);
      break;
    case ConvertLineFlaw::kNotPlain:
      FUZZ_CHECK(form == PlainNumberForm::kNotPlain);
      break;
    case ConvertLineFlaw::kOutOfRange:
      FUZZ_CHECK(form == PlainNumberForm::kOutOfRange);
      break;
    default:
      FUZZ_FAIL("a flaw that is in no field points at one");
  }
}

void check_convert_line(std::string_view line) {
  FUZZ_CHECK(is_convert_line(line));
  FUZZ_CHECK(!is_near_miss(line));
  const ConvertLine parsed = parse(line);
  const std::string_view value = value_part(line);
  FUZZ_CHECK(parsed.pairing == pairing_by_full_rules(line));
  if (value.find(',') == std::string_view::npos) FUZZ_CHECK(!parsed.pairing.host);
  // The comment is cut off before the fields are read, so more comment changes nothing.
  if (ends_in_comment(value)) FUZZ_CHECK(parse(std::string(line) + "9").pairing == parsed.pairing);
  FUZZ_CHECK(parsed.field_begin + parsed.field_size <= line.size());
  if (parsed.well_formed()) {
    check_well_formed(line, parsed);
  } else {
    check_malformed(line, parsed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  if (is_convert_line(raw)) check_convert_line(raw);
  check_convert_line("CONVERT" + std::string(raw));
  check_convert_line("CONVERT=" + std::string(raw));
  try {
    (void)is_near_miss(raw);
  } catch (...) {
    FUZZ_FAIL("is_near_miss threw");
  }
  const PlainNumber number = read_plain_number(raw);
  if (number.form == PlainNumberForm::kWhole) FUZZ_CHECK(listed_number(raw) == number.value);
  return 0;
}
