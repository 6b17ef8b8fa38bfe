// The string operations applied to the lines read and the paths shown. Strings are byte strings
// of code page 437 characters; positions count from 1. No operation changes its arguments, and
// none makes a string longer than kMaxStringLength: a bad argument ends the run with the fault
// "Illegal function call" instead of returning an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zambro {

// Faults with "Illegal function call" when a string of n bytes would be longer than
// kMaxStringLength. For every layer that builds strings of its own.
void require_string_length(std::size_t n);

// a followed by b.
std::string concatenate(std::string_view a, std::string_view b);

// s followed by blanks up to width bytes; s is never cut.
// REQUIRES: s.size() <= width, else "Illegal function call".
std::string pad(std::string_view s, int width);

// n bytes of value v. REQUIRES: 0 <= n <= kMaxStringLength, else "Illegal function call".
std::string fill(int n, std::uint8_t v);

// s with the ASCII letters a to z made upper case; the letters above 7Fh stay as they are.
std::string upper_case(std::string_view s);

// s without its leading, respectively trailing, blanks (20h). Tabs are not blanks here.
std::string trim_left(std::string_view s);
std::string trim_right(std::string_view s);

// The first, respectively last, n bytes of s, or all of s when it is shorter.
// REQUIRES: n >= 0, else "Illegal function call".
std::string left_part(std::string_view s, int n);
std::string right_part(std::string_view s, int n);

// Position (from 1) of the first occurrence of t in s, case sensitive; 0 if there is none. An
// empty t is found at 1, except in an empty s, where nothing is found.
int find(std::string_view s, std::string_view t);

// True when a and b hold the same bytes; case and blanks count.
bool equal(std::string_view a, std::string_view b);

}  // namespace zambro
