// Finds the first byte that ends or cuts a line (CR, LF, NUL, Ctrl-Z), many bytes at a time.
//
// Comment lines of tens of thousands of bytes make this search most of the cost of reading a
// configuration. All four bytes lie below 20h, so a few arithmetic operations on a 64-bit word
// tell whether any of its eight bytes is a control code; plain text passes 32 bytes per test,
// and only a word that holds a control code (a tab, say) is looked at byte by byte. Plain C++,
// the same code on every 64-bit target.
#pragma once

namespace zambro {

// The first CR, LF, NUL or Ctrl-Z in [first, last), or `last` when there is none.
// REQUIRES: [first, last) is a readable range
const char* find_line_byte(const char* first, const char* last);

}  // namespace zambro
