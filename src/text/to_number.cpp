#include "text/to_number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <system_error>

#include "text/ascii.h"
#include "text/fault.h"
#include "text/fault_sites.h"

namespace zambro {
namespace {

constexpr int kMaxSignificantDigits = 18;
// Every whole number of this many decimal digits lies below 2^53.
constexpr int kExactWholeDigits = 15;

// Far beyond the decimal exponents a double can reach (about -343 to 308 with 18 digits) and
// beyond the shift of the point that a string of kMaxStringLength digits can make, yet small
// enough that no sum of exponents can overflow and the number text stays short.
constexpr std::int64_t kExponentLimit = 100000;

constexpr std::uint64_t kMaxRadixDigits = 0xFFFFFFFF;

[[noreturn]] void fault(std::string_view message) {
  throw Fault(message, text_fault_site::kToNumber);
}

// Bytes that the decimal form passes over wherever they stand.
constexpr bool is_filler(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks the decimal form, passing over fillers. The end of the text reads as NUL, which, like a
// real NUL, can neither continue a number nor be a type mark.
class DecimalCursor {
 public:
  explicit DecimalCursor(std::string_view text) : text_(text) { skip_fillers(); }

  char peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }

  void advance() {
    ++position_;
    skip_fillers();
  }

  // Takes an optional "+" or "-"; true for "-".
  bool take_sign() {
    const char c = peek();
    if (c != '+' && c != '-') return false;
    advance();
    return c == '-';
  }

 private:
  void skip_fillers() {
    while (position_ < text_.size() && is_filler(text_[position_])) ++position_;
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

// A decimal number as read: its value is digits x 10^exponent.
struct DecimalNumber {
  std::array<char, kMaxSignificantDigits> digits{};
  int digit_count = 0;
  std::int64_t exponent = 0;
  bool negative = false;
  bool has_point = false;
  bool has_exponent = false;
};

void add_digit(DecimalNumber& number, char digit) {
  if (digit == '0' && number.digit_count == 0) {  // A leading zero only shifts the point.
    if (number.has_point) --number.exponent;
    return;
  }
  if (number.digit_count < kMaxSignificantDigits) {
    number.digits[static_cast<std::size_t>(number.digit_count++)] = digit;
    if (number.has_point) --number.exponent;
  } else if (!number.has_point) {
    ++number.exponent;  // A digit beyond the significant ones still counts as a power of ten.
  }
}

void read_mantissa(DecimalCursor& in, DecimalNumber& number) {
  for (;;) {
    const char c = in.peek();
    if (c == '.' && !number.has_point) {
      number.has_point = true;
    } else if (is_ascii_digit(c)) {
      add_digit(number, c);
    } else {
      return;
    }
    in.advance();
  }
}

void read_exponent(DecimalCursor& in, DecimalNumber& number) {
  const char letter = in.peek();
  if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return;
  number.has_exponent = true;
  in.advance();
  const bool negative = in.take_sign();
  std::int64_t value = 0;
  for (char c = in.peek(); is_ascii_digit(c); c = in.peek()) {
    value = std::min(value * 10 + (c - '0'), kExponentLimit);
    in.advance();
  }
  number.exponent += negative ? -value : value;
}

// The nearest double to the number. The significant digits and the exponent are handed, as a
// short text, to a conversion that rounds correctly.
double magnitude_of(const DecimalNumber& number) {
  if (number.digit_count == 0) return 0.0;
  if (number.exponent == 0 && number.digit_count <= kExactWholeDigits) {
    // A whole number of up to 15 digits is a double exactly: no rounding to get right.
    std::int64_t whole = 0;
    for (int i = 0; i < number.digit_count; ++i) {
      whole = whole * 10 + (number.digits[static_cast<std::size_t>(i)] - '0');
    }
    return static_cast<double>(whole);
  }
  const std::int64_t exponent = std::clamp(number.exponent, -kExponentLimit, kExponentLimit);
  std::array<char, kMaxSignificantDigits + 16> text;
  char* end = std::copy_n(number.digits.data(), number.digit_count, text.data());
  *end++ = 'e';
  end = std::to_chars(end, text.data() + text.size(), exponent).ptr;
  double magnitude = 0.0;
  if (std::from_chars(text.data(), end, magnitude).ec == std::errc::result_out_of_range) {
    // Out of range either way: too large, or so small that it rounds to zero.
    if (number.digit_count - 1 + exponent > 0) fault(fault_text::kOverflow);
    return 0.0;
  }
  return magnitude;
}

bool is_whole_in(double value, bool whole, double lowest, double highest) {
  return whole && value >= lowest && value <= highest;
}

void check_type_mark(char mark, double value, bool whole) {
  bool suits = true;
  if (mark == '%') suits = is_whole_in(value, whole, -32768.0, 32767.0);
  if (mark == '&') suits = is_whole_in(value, whole, -2147483648.0, 2147483647.0);
  // "!" and "#" suit every number, as does no mark.
  if (!suits) fault(fault_text::kTypeMismatch);
}

double decimal_number(std::string_view text) {
  DecimalCursor in(text);
  DecimalNumber number;
  number.negative = in.take_sign();
  read_mantissa(in, number);
  read_exponent(in, number);
  const double magnitude = magnitude_of(number);
  const double value = number.negative ? -magnitude : magnitude;
  check_type_mark(in.peek(), value, !number.has_point && !number.has_exponent);
  return value;
}

int radix_digit(char c, int radix) {
  int digit = radix;
  if (is_ascii_digit(c)) digit = c - '0';
  if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  return digit < radix ? digit : -1;
}

// REQUIRES: text is what follows the "&".
double radix_number(std::string_view text) {
  int radix = 8;
  std::size_t position = 0;
  const char prefix = text.empty() ? '\0' : text[0];
  if (prefix == 'H' || prefix == 'h') {
    radix = 16;
    position = 1;
  } else if (prefix == 'O' || prefix == 'o') {
    position = 1;
  }
  std::uint64_t digits = 0;
  for (; position < text.size(); ++position) {
    const int digit = radix_digit(text[position], radix);
    if (digit < 0) break;
    digits = digits * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    if (digits > kMaxRadixDigits) fault(fault_text::kOverflow);
  }
  // Two's complement in 16 bits when the digits fit there, else in 32 bits.
  const double value = digits <= 0xFFFF ? static_cast<double>(static_cast<std::int16_t>(digits))
                                        : static_cast<double>(static_cast<std::int32_t>(digits));
  check_type_mark(position < text.size() ? text[position] : '\0', value, true);
  return value;
}

}  // namespace

double to_number(std::string_view s) {
  const std::size_t start = s.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return 0.0;
  s.remove_prefix(start);
  return s.front() == '&' ? radix_number(s.substr(1)) : decimal_number(s);
}

}  // namespace zambro
