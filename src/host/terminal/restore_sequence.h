// The bytes that give a terminal back as the shell expects it after a run that drew on it:
// the default pen, bracketed paste off, the terminal's default cursor shape, the cursor shown.
// Every way a run ends writes this same sequence: the display's finish, the terminal's restore
// and the crash handler, so a new mode the display turns on has one place to be turned off.
#pragma once

#include <string_view>

namespace zambro {

inline constexpr std::string_view kRestoreSequence = "\x1b[0m\x1b[?2004l\x1b[0 q\x1b[?25h";

}  // namespace zambro
