// Any line, whether or not it starts with "CONVERT", parses without throwing into a pair whose
// sides are conference numbers 0 to 65,535 or empty; a line without a "," after its "=" has no
// host side; more text after a ";" comment mark changes nothing; and the pair is the one that
// reading each field by the full number rules gives (to number, rounding half to even, the
// range 0 to 65,535), whatever shortcut the parser takes for the usual fields.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/run/conversion_line.h"
#include "fuzz_check.h"
#include "testing/reference/pairing_lines.h"

namespace {

using namespace zambro;

ConversionPair parse(std::string_view line) {
  try {
    return parse_conversion_line(line);
  } catch (...) {
    FUZZ_FAIL("parse_conversion_line threw");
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

void check_line(std::string_view line) {
  const ConversionPair pair = parse(line);
  const std::string_view value = value_part(line);
  FUZZ_CHECK(pair == pair_by_full_rules(line));
  if (value.find(',') == std::string_view::npos) FUZZ_CHECK(!pair.host);
  // The comment is cut off before the fields are read, so more comment changes nothing.
  if (ends_in_comment(value)) FUZZ_CHECK(parse(std::string(line) + "9") == pair);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  check_line(raw);
  const std::string line = "CONVERT" + std::string(raw);
  FUZZ_CHECK(is_conversion_line(line));
  check_line(line);
  return 0;
}
