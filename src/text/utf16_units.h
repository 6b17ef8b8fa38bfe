// UTF-16's code units: two bytes each, in the stream's byte order, and the surrogates that pair
// up for a character past U+FFFF.
#pragma once

#include <cstdint>

#include "text/byte_order_mark.h"

namespace zambro {

// REQUIRES: `order` is one of the UTF-16 encodings.
constexpr char16_t utf16_unit(std::uint8_t first, std::uint8_t second, TextEncoding order) {
  return order == TextEncoding::kUtf16BigEndian ? static_cast<char16_t>(first << 8 | second)
                                                : static_cast<char16_t>(second << 8 | first);
}

constexpr bool is_high_surrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool is_low_surrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// REQUIRES: a high surrogate followed by a low one.
constexpr char32_t surrogate_pair(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
         (static_cast<char32_t>(low) - 0xDC00);
}

}  // namespace zambro
