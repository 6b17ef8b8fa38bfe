#include "app/run/conference_number.h"

#include <cctype>
#include <cstdint>

#include "text/ascii.h"
#include "text/fault.h"
#include "text/round_to_integer.h"
#include "text/to_number.h"

namespace zambro {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool is_octal(char c) {
  return c >= '0' && c <= '7';
}

// The usual field, digits and blanks only, read without the full number rules; nullopt for
// any other text, which the full rules read. To number passes over blanks and tabs between
// digits too, and every string of digits above 65,535 (whether a double or an overflow) names
// no conference, so the value stops growing once past the range.
struct PlainDecimal {
  bool in_range;
  ConferenceNumber value;
};
std::optional<PlainDecimal> plain_decimal(std::string_view text) {
  std::uint32_t value = 0;
  for (const char c : text) {
    if (is_ascii_digit(c)) {
      if (value <= 65535) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    } else if (c != ' ' && c != '\t') {
      return std::nullopt;
    }
  }
  return PlainDecimal{value <= 65535, static_cast<ConferenceNumber>(value)};
}

}  // namespace

std::optional<ConferenceNumber> conference_number(std::string_view text) {
  if (const std::optional<PlainDecimal> plain = plain_decimal(text)) {
    if (!plain->in_range) return std::nullopt;
    return plain->value;
  }
  return conference_number_by_full_rules(text);
}

std::optional<ConferenceNumber> conference_number_by_full_rules(std::string_view text) {
  double value = 0;
  try {
    value = round_half_even(to_number(text));
  } catch (const Fault&) {
    return std::nullopt;
  }
  if (!(value >= 0 && value <= 65535)) return std::nullopt;
  return static_cast<ConferenceNumber>(value);
}

bool has_leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  if (i < text.size() && text[i] == '&') {
    ++i;
    if (i < text.size() && (text[i] == 'H' || text[i] == 'h')) {
      return i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1]));
    }
    if (i < text.size() && (text[i] == 'O' || text[i] == 'o')) ++i;
    return i < text.size() && is_octal(text[i]);
  }
  auto skip_blanks = [&] {
    while (i < text.size() && is_blank(text[i])) ++i;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  skip_blanks();
  if (i < text.size() && text[i] == '.') {
    ++i;
    skip_blanks();
  }
  return i < text.size() && is_ascii_digit(text[i]);
}

std::optional<ConferenceNumber> listed_number(std::string_view number_line) {
  if (!has_leading_number(number_line)) return std::nullopt;
  return conference_number(number_line);
}

}  // namespace zambro
