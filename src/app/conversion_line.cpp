#include "app/conversion_line.h"

#include "app/conference_number.h"

namespace zambro {
namespace {
constexpr std::string_view kConvert = "CONVERT";

std::string_view before(std::string_view text, char mark) {
  return text.substr(0, text.find(mark));
}
}  // namespace

bool is_conversion_line(std::string_view line) {
  return line.starts_with(kConvert);
}

ConversionPair parse_conversion_line(std::string_view line) {
  const std::size_t equals = line.find('=');
  const std::string_view value = equals == std::string_view::npos ? line : line.substr(equals + 1);
  const std::size_t comma = value.find(',');
  // Without a "," the whole value part (up to a comment) is the local field: the line names a
  // local conference and no host conference.
  if (comma == std::string_view::npos) return {conference_number(before(value, ';')), {}};
  return {conference_number(value.substr(0, comma)),
          conference_number(before(value.substr(comma + 1), ';'))};
}

}  // namespace zambro
