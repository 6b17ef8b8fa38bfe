// Text to number, as the numbers of the lines read are taken: the number at the start of the text
// (after blanks, tabs and line feeds), the rest ignored; text that starts with no number gives 0.
//
// The decimal form: optional sign, digits with at most one ".", optional exponent (E or D in
// either case, optional sign, digits; the letter alone means exponent 0). Blanks, tabs, line
// feeds and carriage returns inside it are ignored, so "1 2" is 12. At most 18 significant
// digits count; the result is the nearest double. "&H" (hexadecimal), "&O" or "&" (octal)
// introduce a whole number of at most 32 bits, read as two's complement, in 16 bits when it
// fits there (&HFFFF is -1, &H10000 is 65536).
//
// A type mark right after the number is checked: "%" needs a whole number from -32768 to 32767
// written without "." or exponent, "&" the same from -2147483648 to 2147483647; "!" and "#" are
// accepted. The mark never changes the value.
//
// Faults: "Overflow" for a magnitude beyond the largest finite double or "&" digits that need
// more than 32 bits; "Type mismatch" for a number that does not suit its mark.
#pragma once

#include <string_view>

namespace zambro {

double to_number(std::string_view s);

}  // namespace zambro
