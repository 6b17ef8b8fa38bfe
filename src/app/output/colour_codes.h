// The SGR sequences that colour a diagnostic as compilers colour theirs. Each coloured piece
// ends with kPlain, so that output cut anywhere between pieces (a failed write, a signal) never
// leaves the terminal coloured.
#pragma once

#include <string_view>

namespace zambro::colour_codes {

inline constexpr std::string_view kBold = "\x1b[1m";
inline constexpr std::string_view kRed = "\x1b[31m";
inline constexpr std::string_view kCyan = "\x1b[36m";
inline constexpr std::string_view kPlain = "\x1b[m";

}  // namespace zambro::colour_codes
