// UTF-8, the program's native bytes on Windows, to and from the UTF-16 of the system's wide
// calls. A byte sequence that is no UTF-8 becomes U+FFFD, as the system converts it; an unpaired
// surrogate from the system (a name no UTF-8 can spell) becomes U+FFFD too.
#pragma once

#include <string>
#include <string_view>

namespace zambro {

std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);

}  // namespace zambro
