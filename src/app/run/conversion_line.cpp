#include "app/run/conversion_line.h"

#include <cstdint>
#include <optional>

#include "app/run/conference_number.h"

namespace zambro {
namespace {
constexpr std::string_view kConvert = "CONVERT";

std::string_view before(std::string_view text, char mark) {
  return text.substr(0, text.find(mark));
}

// A field's digits as they are read: blanks and tabs between them pass, and the value stops
// growing once past 65,535, where every reading names no conference.
struct PlainField {
  std::uint32_t value = 0;
  std::optional<ConferenceNumber> number() const {
    if (value > 65535) return std::nullopt;
    return static_cast<ConferenceNumber>(value);
  }
  void add(char digit) {
    if (value <= 65535) value = value * 10 + static_cast<std::uint32_t>(digit - '0');
  }
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The usual value part, "local,host" with nothing but digits and blanks in the fields and
// perhaps a comment after the host field, read in one pass to the same pair that the full
// number rules give; nullopt for anything else, which the full rules read. A ";" before the
// "," is not usual: a "," in the comment would still make a host field.
std::optional<ConversionPair> plain_pair(std::string_view value) {
  PlainField local;
  std::size_t i = 0;
  for (; i < value.size() && value[i] != ','; ++i) {
    const char c = value[i];
    if (is_digit(c)) {
      local.add(c);
    } else if (c != ' ' && c != '\t') {
      return std::nullopt;
    }
  }
  if (i == value.size()) return ConversionPair{local.number(), std::nullopt};
  PlainField host;
  for (++i; i < value.size() && value[i] != ';'; ++i) {
    const char c = value[i];
    if (is_digit(c)) {
      host.add(c);
    } else if (c != ' ' && c != '\t') {
      return std::nullopt;
    }
  }
  return ConversionPair{local.number(), host.number()};
}

}  // namespace

bool is_conversion_line(std::string_view line) {
  return line.starts_with(kConvert);
}

ConversionPair parse_conversion_line(std::string_view line) {
  const std::size_t equals = line.find('=');
  const std::string_view value = equals == std::string_view::npos ? line : line.substr(equals + 1);
  if (const std::optional<ConversionPair> pair = plain_pair(value)) return *pair;
  const std::size_t comma = value.find(',');
  // Without a "," the whole value part (up to a comment) is the local field: the line names a
  // local conference and no host conference.
  if (comma == std::string_view::npos) return {conference_number(before(value, ';')), {}};
  return {conference_number(value.substr(0, comma)),
          conference_number(before(value.substr(comma + 1), ';'))};
}

}  // namespace zambro
