// Any line is judged without throwing, and the verdict agrees with the report's parser: exactly
// the lines the report takes as rows are well-formed or malformed, a well-formed line is the
// pair the report reads, and a malformed one names a flaw whose field lies inside the line.
// A plain whole number is the number the tables file a number line under.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/check/convert_line_check.h"
#include "app/check/plain_number.h"
#include "app/run/conference_number.h"
#include "app/run/conversion_line.h"
#include "fuzz_check.h"

namespace {

using namespace zambro;

void check_line(std::string_view line) {
  ConvertLineVerdict verdict;
  try {
    verdict = check_convert_line(line);
  } catch (...) {
    FUZZ_FAIL("check_convert_line threw");
  }
  const bool judged =
      verdict.kind == ConvertLineKind::kWellFormed || verdict.kind == ConvertLineKind::kMalformed;
  FUZZ_CHECK(judged == is_conversion_line(line));
  FUZZ_CHECK(verdict.field_begin + verdict.field_size <= line.size());
  if (verdict.kind == ConvertLineKind::kWellFormed) {
    FUZZ_CHECK(verdict.flaw == ConvertLineFlaw::kNone);
    FUZZ_CHECK(parse_conversion_line(line) == (ConversionPair{verdict.local, verdict.host}));
  } else if (verdict.kind == ConvertLineKind::kMalformed) {
    FUZZ_CHECK(verdict.flaw != ConvertLineFlaw::kNone);
    FUZZ_CHECK(!flaw_text(verdict, line).empty());
  } else {
    FUZZ_CHECK(verdict.flaw == ConvertLineFlaw::kNone);
  }
  const PlainNumber number = read_plain_number(line);
  if (number.form == PlainNumberForm::kWhole) FUZZ_CHECK(listed_number(line) == number.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  check_line(raw);
  check_line("CONVERT" + std::string(raw));
  check_line("CONVERT=" + std::string(raw));
  return 0;
}
