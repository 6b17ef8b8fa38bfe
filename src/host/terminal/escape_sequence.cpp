#include "host/terminal/escape_sequence.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace zambro {
namespace {

constexpr Key kNoFunction{KeyKind::kNoFunction};

constexpr int kShift = 1;
constexpr int kCtrl = 4;
// xterm's modifier parameter for Ctrl, and for Ctrl with Shift.
constexpr int kCtrlParameter = 1 + kCtrl;
constexpr int kCtrlShiftParameter = 1 + kCtrl + kShift;

// Up to two numeric parameters "n;m". An omitted number reads as 0, as xterm's defaults do.
struct Parameters {
  std::array<int, 2> values{0, 0};
  std::size_t count = 0;  // numbers written, 0 for an empty parameter string
};

// Private markers ("?", "<", ">", "="), intermediate bytes and a third number make the
// sequence one this program does not know.
std::optional<Parameters> parse_parameters(std::string_view text) {
  Parameters parameters;
  if (text.empty()) return parameters;
  parameters.count = 1;
  for (char c : text) {
    if (c == ';') {
      if (parameters.count == 2) return std::nullopt;
      ++parameters.count;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    int& value = parameters.values[parameters.count - 1];
    value = std::min(value * 10 + (c - '0'), 9999);  // no overflow; such numbers mean nothing
  }
  return parameters;
}

Key ctrl_variant(KeyKind plain) {
  switch (plain) {
    case KeyKind::kLeft:
      return {KeyKind::kCtrlLeft};
    case KeyKind::kRight:
      return {KeyKind::kCtrlRight};
    case KeyKind::kEnd:
      return {KeyKind::kCtrlEnd};
    default:
      return kNoFunction;
  }
}

Key with_modifier(Key plain, int modifier) {
  if (plain.kind == KeyKind::kFunction || plain.kind == KeyKind::kNoFunction) return plain;
  const int bits = modifier > 1 ? modifier - 1 : 0;
  if ((bits & ~(kShift | kCtrl)) != 0) return kNoFunction;
  if ((bits & kCtrl) != 0) return ctrl_variant(plain.kind);
  return plain;
}

Key function_key(int number) {
  return {KeyKind::kFunction, static_cast<std::uint8_t>(number)};
}

// The keys with a letter for their final byte: cursor keys, Home, End and F1-F4.
Key letter_key(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
      return {KeyKind::kUp};
    case 'B':
      return {KeyKind::kDown};
    case 'C':
      return {KeyKind::kRight};
    case 'D':
      return {KeyKind::kLeft};
    case 'H':
      return {KeyKind::kHome};
    case 'F':
      return {KeyKind::kEnd};
    case 'P':
      return function_key(1);
    case 'Q':
      return function_key(2);
    case 'R':
      return function_key(3);
    case 'S':
      return function_key(4);
    default:
      return kNoFunction;
  }
}

// The number of an "ESC [ n ~" sequence.
Key numbered_key(int number) {
  switch (number) {
    case 1:
    case 7:
      return {KeyKind::kHome};
    case 4:
    case 8:
      return {KeyKind::kEnd};
    case 2:
      return {KeyKind::kInsert};
    case 3:
      return {KeyKind::kDelete};
    case 5:
      return {KeyKind::kPageUp};
    case 6:
      return {KeyKind::kPageDown};
    default:
      break;
  }
  if (number >= 11 && number <= 15) return function_key(number - 10);
  if (number >= 17 && number <= 21) return function_key(number - 11);
  if (number == 23 || number == 24) return function_key(number - 12);
  return kNoFunction;
}

// A letter key's modifier is its last number: "ESC [ 1 ; 5 D", and the shorter "ESC [ 5 D"
// and "ESC O 5 D" that older terminals send.
int letter_modifier(const Parameters& parameters) {
  return parameters.count == 0 ? 1 : parameters.values[parameters.count - 1];
}

EscapeSequence key_sequence(Key key) {
  return {EscapeSequence::Meaning::kKey, key};
}

EscapeSequence decode_numbered(const Parameters& parameters, std::uint8_t final_byte) {
  const int number = parameters.values[0];
  if (final_byte == '~' && parameters.count == 1) {
    if (number == 200) return {EscapeSequence::Meaning::kPasteStart, {}};
    if (number == 201) return {EscapeSequence::Meaning::kPasteEnd, {}};
  }
  const Key plain = numbered_key(number);
  switch (final_byte) {
    case '~':
      return key_sequence(with_modifier(plain, parameters.values[1]));
    case '^':
      return key_sequence(with_modifier(plain, kCtrlParameter));
    case '@':
      return key_sequence(with_modifier(plain, kCtrlShiftParameter));
    default:
      return key_sequence(plain);  // '$', rxvt's Shift
  }
}

}  // namespace

EscapeSequence decode_csi(std::string_view parameters, std::uint8_t final_byte) {
  const std::optional<Parameters> parsed = parse_parameters(parameters);
  if (!parsed) return key_sequence(kNoFunction);
  switch (final_byte) {
    case '~':
    case '^':
    case '$':
    case '@':
      return decode_numbered(*parsed, final_byte);
    // rxvt's Shift with the cursor keys.
    case 'a':
      return key_sequence({KeyKind::kUp});
    case 'b':
      return key_sequence({KeyKind::kDown});
    case 'c':
      return key_sequence({KeyKind::kRight});
    case 'd':
      return key_sequence({KeyKind::kLeft});
    default:
      return key_sequence(with_modifier(letter_key(final_byte), letter_modifier(*parsed)));
  }
}

Key decode_ss3(std::string_view parameters, std::uint8_t final_byte) {
  const std::optional<Parameters> parsed = parse_parameters(parameters);
  if (!parsed) return kNoFunction;
  switch (final_byte) {
    // rxvt's Ctrl with the cursor keys.
    case 'c':
      return {KeyKind::kCtrlRight};
    case 'd':
      return {KeyKind::kCtrlLeft};
    default:
      return with_modifier(letter_key(final_byte), letter_modifier(*parsed));
  }
}

Key decode_linux_function_key(std::uint8_t final_byte) {
  if (final_byte >= 'A' && final_byte <= 'E') return function_key(final_byte - 'A' + 1);
  return kNoFunction;
}

}  // namespace zambro
