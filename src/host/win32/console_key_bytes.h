// A console's key events as the bytes a terminal would send for them, so that the one key
// decoder reads the keys of every platform. A Windows console delivers each key as an event:
// the virtual key, the character it typed (UTF-16) and the modifier keys held. With
// virtual-terminal input on, the console itself turns cursor and function keys into escape
// sequences carried as characters; a console that accepts the mode but does not act on it
// delivers those keys by their virtual key alone, with no character. Both are read here: a
// character goes on as UTF-8, a key without one becomes the xterm sequence of that key.
//
// The events are plain data, so the translation is pure and tested on every platform.
#pragma once

#include <cstdint>
#include <string>

namespace zambro {

// One key event as the console reports it (KEY_EVENT_RECORD's fields).
struct ConsoleKeyEvent {
  bool key_down = true;
  std::uint16_t repeat_count = 1;
  std::uint16_t virtual_key = 0;
  char16_t character = 0;
  std::uint32_t control_keys = 0;
};

// The console's modifier bits (dwControlKeyState) and the virtual keys read here.
namespace console_key {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;

inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kMenu = 0x12;  // Alt
inline constexpr std::uint16_t kPageUp = 0x21;
inline constexpr std::uint16_t kPageDown = 0x22;
inline constexpr std::uint16_t kEnd = 0x23;
inline constexpr std::uint16_t kHome = 0x24;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kUp = 0x26;
inline constexpr std::uint16_t kRight = 0x27;
inline constexpr std::uint16_t kDown = 0x28;
inline constexpr std::uint16_t kInsert = 0x2D;
inline constexpr std::uint16_t kDelete = 0x2E;
inline constexpr std::uint16_t kF1 = 0x70;
inline constexpr std::uint16_t kF12 = 0x7B;
}  // namespace console_key

class ConsoleKeyBytes {
 public:
  // The bytes for one event; empty for a key release, a modifier key alone, or a key that
  // types nothing and has no sequence. A character outside the basic plane arrives as two
  // events (a surrogate pair): the first gives nothing, the second the whole character; a
  // surrogate without its partner is U+FFFD, which the decoder tells as not in code page 437.
  std::string translate(const ConsoleKeyEvent& event);

 private:
  std::string character_bytes(const ConsoleKeyEvent& event);
  char16_t high_surrogate_ = 0;
};

}  // namespace zambro
