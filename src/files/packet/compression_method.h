// The compression methods of ZIP members, by the numbers their records carry.
#pragma once

#include <cstdint>
#include <string>

namespace zambro {

namespace compression_method {
inline constexpr std::uint16_t kStored = 0;
inline constexpr std::uint16_t kDeflated = 8;
// Not a compression at all: the member is encrypted with AES, its real method kept inside.
inline constexpr std::uint16_t kAesEncrypted = 99;
}  // namespace compression_method

// The method as the archivers that write it name it ("bzip2", "LZMA", "Deflate64"), or
// "method N" for a number without a name.
std::string compression_method_name(std::uint16_t method);

}  // namespace zambro
