// Strings of this program are byte strings of code page 437 characters, held in std::string.
// No string may grow beyond 32,767 bytes, whatever the input, so memory stays bounded.
#pragma once

#include <cstddef>

namespace zambro {

inline constexpr std::size_t kMaxStringLength = 32767;

}  // namespace zambro
