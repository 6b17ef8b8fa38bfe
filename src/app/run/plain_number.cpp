#include "app/run/plain_number.h"

#include <cstdint>

#include "text/ascii.h"

namespace zambro {
namespace {

constexpr std::uint32_t kLargest = 65535;

std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && is_space_or_tab(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space_or_tab(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

PlainNumber read_plain_number(std::string_view text) {
  std::string_view digits = without_blanks(text);
  if (digits.empty()) return {PlainNumberForm::kEmpty, 0};
  // A minus before digits is a negative number to any reader: outside the range, said so,
  // rather than merely not plain. "-0" is zero to them, yet no list writes it: not plain.
  const bool negative = digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  if (digits.empty()) return {PlainNumberForm::kNotPlain, 0};
  std::uint32_t value = 0;
  bool above = false;
  for (const char c : digits) {
    if (!is_ascii_digit(c)) return {PlainNumberForm::kNotPlain, 0};
    // Once above the range the value stops growing, so any length of digits is safe.
    if (!above) value = value * 10 + static_cast<std::uint32_t>(c - '0');
    above = above || value > kLargest;
  }
  if (negative) {
    return {value == 0 ? PlainNumberForm::kNotPlain : PlainNumberForm::kOutOfRange, 0};
  }
  if (above) return {PlainNumberForm::kOutOfRange, 0};
  return {PlainNumberForm::kWhole, static_cast<ConferenceNumber>(value)};
}

}  // namespace zambro
