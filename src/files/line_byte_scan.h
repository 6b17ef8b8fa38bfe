// Finds the first byte that ends or cuts a line (CR, LF, NUL, Ctrl-Z), and the end of a run of
// NULs, many bytes at a time.
//
// Comment lines of tens of thousands of bytes make this search most of the cost of reading a
// configuration. All four bytes lie below 20h, so a few arithmetic operations on a 64-bit word
// tell whether any of its eight bytes is a control code; plain text passes 32 bytes per test,
// and only a word that holds a control code (a tab, say) is looked at byte by byte. Where the
// compiler offers 16-byte vector instructions on every processor of the target (SSE2 on x86-64),
// the same test runs on vectors instead; every other target takes the plain C++ words.
//
// The reader drops NULs, and a file may hold long runs of them (a sparse file, a file padded
// with zeros): a run is passed over in one call, a word or four vectors at a time, so that NULs
// cost what other bytes do instead of a reader's round each.
#pragma once

namespace zambro {

// The first CR, LF, NUL or Ctrl-Z in [first, last), or `last` when there is none.
// REQUIRES: [first, last) is a readable range
const char* find_line_byte(const char* first, const char* last);

// The same by words alone, which find_line_byte comes down to on targets without vectors and
// for the last bytes of a range; open to tests, so that every build checks it.
// REQUIRES: [first, last) is a readable range
const char* find_line_byte_in_words(const char* first, const char* last);

// The first byte in [first, last) that is not NUL, or `last` when there is none.
// REQUIRES: [first, last) is a readable range
const char* skip_nuls(const char* first, const char* last);
// The same by words alone, as skip_nuls ends on the last bytes of a range.
// REQUIRES: [first, last) is a readable range
const char* skip_nuls_in_words(const char* first, const char* last);

}  // namespace zambro
