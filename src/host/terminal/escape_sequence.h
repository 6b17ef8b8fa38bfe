// The meaning of one complete escape sequence from a terminal's keyboard, once its parameter
// bytes and its final byte have been collected: the xterm family's CSI ("ESC [") and SS3
// ("ESC O") forms with their modifier parameters, the "ESC [ n ~" forms of tmux, screen, rxvt
// and the Linux console, rxvt's "^", "$" and "@" forms, and the Linux console's function keys
// "ESC [ [ A" to "E".
//
// Modifiers follow xterm's encoding (parameter = 1 + Shift 1 + Alt 2 + Ctrl 4 + Meta 8). Shift
// alone gives the plain key, as Shift with the grey cursor keys does on a PC; Ctrl gives the Ctrl
// variant the field entry knows (Ctrl-Left, Ctrl-Right, Ctrl-End) and kNoFunction for any other
// key; Alt or Meta makes any key but a function key kNoFunction. A function key stays a function
// key under every modifier, as Shift-F1 or Alt-F1 are function keys on a PC.
//
// Every sequence that is not known, a private or malformed one included, is kNoFunction.
#pragma once

#include <cstdint>
#include <string_view>

#include "screen/key.h"

namespace zambro {

struct EscapeSequence {
  enum class Meaning { kKey, kPasteStart, kPasteEnd };
  Meaning meaning = Meaning::kKey;
  Key key;
};

// `parameters` are the bytes 20h-3Fh between "ESC [" and `final_byte` (40h-7Eh).
EscapeSequence decode_csi(std::string_view parameters, std::uint8_t final_byte);
// `parameters` are the bytes 20h-3Fh between "ESC O" and `final_byte` (40h-7Eh).
Key decode_ss3(std::string_view parameters, std::uint8_t final_byte);
// The byte after the Linux console's "ESC [ [".
Key decode_linux_function_key(std::uint8_t final_byte);

}  // namespace zambro
