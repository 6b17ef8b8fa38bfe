// Output for a console that does not act on escape sequences itself but passes them on to the
// terminal it runs in (wine's console on a Unix terminal). Such a console keeps each character
// of a sequence as a cell of its own buffer, advancing its own cursor, and where it believes a
// row of the buffer is full it sends the terminal a line break in the middle of the bytes. The
// host makes that buffer far wider than any run of bytes between two frames, and moves the
// console's cursor back to the buffer's start before a frame once it has gone a long way: the
// console then tells the terminal to move too, which does no harm only where the frame itself
// begins by putting the cursor in place, before it draws anything.
#pragma once

#include <string_view>

namespace zambro {

// True when the bytes put the cursor in place ("ESC [ row ; column H") before they draw any
// glyph or move it otherwise: only sequences that draw nothing (the pen, the cursor shown or
// hidden, bracketed paste) may stand before the move.
bool begins_with_cursor_placement(std::string_view bytes);

}  // namespace zambro
