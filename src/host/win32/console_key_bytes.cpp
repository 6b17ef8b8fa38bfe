#include "host/win32/console_key_bytes.h"

#include <optional>
#include <string_view>

#include "text/utf8_append.h"

namespace zambro {
namespace {

using namespace console_key;

bool alt_held(std::uint32_t keys) {
  return (keys & (kLeftAlt | kRightAlt)) != 0;
}
bool ctrl_held(std::uint32_t keys) {
  return (keys & (kLeftCtrl | kRightCtrl)) != 0;
}

// AltGr, with which many keyboards type characters such as @ or \, is reported as right Alt
// with left Ctrl: what it types is a plain character, never Alt with it.
bool alt_gr_held(std::uint32_t keys) {
  return (keys & kRightAlt) != 0 && (keys & kLeftCtrl) != 0;
}

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// The sequence a key sends: its final byte and, for the keys numbered as "CSI n ~", n.
struct KeySequence {
  char final_byte;
  int number = 0;
  bool ss3 = false;  // F1-F4 without modifiers: "ESC O P"
};

std::optional<KeySequence> sequence_of(std::uint16_t virtual_key) {
  switch (virtual_key) {
    case kUp:
      return KeySequence{'A'};
    case kDown:
      return KeySequence{'B'};
    case kRight:
      return KeySequence{'C'};
    case kLeft:
      return KeySequence{'D'};
    case kHome:
      return KeySequence{'H'};
    case kEnd:
      return KeySequence{'F'};
    case kInsert:
      return KeySequence{'~', 2};
    case kDelete:
      return KeySequence{'~', 3};
    case kPageUp:
      return KeySequence{'~', 5};
    case kPageDown:
      return KeySequence{'~', 6};
    default:
      break;
  }
  if (virtual_key < kF1 || virtual_key > kF12) return std::nullopt;
  const int index = virtual_key - kF1;
  if (index < 4) return KeySequence{static_cast<char>('P' + index), 0, true};
  // F5 to F12 as xterm numbers them, with the gaps of the VT220's keyboard.
  constexpr int kNumbers[] = {15, 17, 18, 19, 20, 21, 23, 24};
  return KeySequence{'~', kNumbers[index - 4]};
}

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4; 1 alone is left out.
int modifier_parameter(std::uint32_t keys) {
  int bits = 0;
  if ((keys & kShift) != 0) bits |= 1;
  if (alt_held(keys)) bits |= 2;
  if (ctrl_held(keys)) bits |= 4;
  return 1 + bits;
}

std::string sequence_bytes(const KeySequence& key, std::uint32_t keys) {
  const int modifier = modifier_parameter(keys);
  if (key.ss3 && modifier == 1) return std::string("\x1bO") + key.final_byte;
  std::string out = "\x1b[";
  if (key.final_byte == '~') {
    out += std::to_string(key.number);
    if (modifier > 1) {
      out += ';';
      out += std::to_string(modifier);
    }
  } else if (modifier > 1) {
    out += "1;";
    out += std::to_string(modifier);
  }
  out.push_back(key.final_byte);
  return out;
}

}  // namespace

std::string ConsoleKeyBytes::character_bytes(const ConsoleKeyEvent& event) {
  const char16_t c = event.character;
  std::string out;
  if (high_surrogate_ != 0) {
    const char16_t high = high_surrogate_;
    high_surrogate_ = 0;
    if (is_low_surrogate(c)) {
      append_utf8_code_point(out, 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
                                      (static_cast<char32_t>(c) - 0xDC00));
      return out;
    }
    append_utf8_code_point(out, kReplacement);
  }
  if (is_high_surrogate(c)) {
    high_surrogate_ = c;
    return out;
  }
  const bool as_alt =
      alt_held(event.control_keys) && !alt_gr_held(event.control_keys) && c != kEscape;
  if (as_alt) out.push_back('\x1b');
  append_utf8_code_point(out, is_low_surrogate(c) ? kReplacement : c);
  return out;
}

std::string ConsoleKeyBytes::translate(const ConsoleKeyEvent& event) {
  // A character typed with Alt and the digits of the keypad arrives as Alt is let go.
  const bool composed = !event.key_down && event.virtual_key == kMenu && event.character != 0;
  if (!event.key_down && !composed) return {};
  std::string one;
  if (event.character != 0) {
    ConsoleKeyEvent plain = event;
    if (composed) plain.control_keys &= ~(kLeftAlt | kRightAlt);
    one = character_bytes(plain);
  } else if (const std::optional<KeySequence> key = sequence_of(event.virtual_key)) {
    one = sequence_bytes(*key, event.control_keys);
  } else if (event.virtual_key == kEscape) {
    one = "\x1b";
  }
  if (one.empty()) return {};
  // A surrogate pair is never repeated by the console; any other key is, by its count.
  std::string out;
  const int count = event.repeat_count == 0 ? 1 : event.repeat_count;
  for (int i = 0; i < count; ++i) out += one;
  return out;
}

}  // namespace zambro
