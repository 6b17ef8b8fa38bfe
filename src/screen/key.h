// One keystroke as the field entry sees it: what a PC keyboard would have delivered.
#pragma once

#include <cstdint>

namespace zambro {

enum class KeyKind {
  kCharacter,  // a character code 32-255 (CP437) in `character`
  kEnter,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kCtrlLeft,
  kCtrlRight,
  kCtrlEnd,
  kEscape,
  kInsert,
  kTab,
  kBreak,     // Ctrl-C or Ctrl-Break
  kFunction,  // F1-F12, number in `character`
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kAlt,         // Alt with a letter or digit in `character`
  kNoFunction,  // any other key or control code without a function
  kUnmappable,  // a typed character that code page 437 lacks
  kEndOfInput,  // the input is closed for good
  kSuspend,     // Ctrl-Z at a terminal: the host stops the program; the core never sees it
};

// Whether a key was typed on its own or came in a paste, which is typed as if keyed but is one
// act of the operator: the first key of each paste says that a new one began.
enum class KeyOrigin : std::uint8_t { kTyped, kPasteStart, kPaste };

struct Key {
  KeyKind kind = KeyKind::kNoFunction;
  std::uint8_t character = 0;
  KeyOrigin origin = KeyOrigin::kTyped;
  friend bool operator==(const Key&, const Key&) = default;
};

}  // namespace zambro
