// The string operations applied to the lines read and the paths shown. Strings are byte strings
// of code page 437 characters. No operation changes its arguments, and none makes a string longer
// than kMaxStringLength: a bad argument ends the run with the fault "Illegal function call"
// instead of returning an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zambro {

// a followed by b.
std::string concatenate(std::string_view a, std::string_view b);

// s followed by blanks up to width bytes; s is never cut.
// REQUIRES: s.size() <= width, else "Illegal function call".
std::string pad(std::string_view s, int width);

// n bytes of value v. REQUIRES: 0 <= n <= kMaxStringLength, else "Illegal function call".
std::string fill(int n, std::uint8_t v);

// s with the ASCII letters a to z made upper case; the letters above 7Fh stay as they are.
std::string upper_case(std::string_view s);

// s without its trailing blanks (20h). Tabs are not blanks here.
std::string trim_right(std::string_view s);

}  // namespace zambro
