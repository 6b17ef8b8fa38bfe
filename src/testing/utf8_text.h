// Checks of text that goes to a terminal, for tests and fuzz targets: whether it is well-formed
// UTF-8, and whether it holds a control character that a terminal acts on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8_lead.h"

namespace zambro {

// The code points of well-formed UTF-8 text; nullopt when any byte is malformed.
inline std::optional<std::u32string> utf8_code_points(std::string_view text) {
  std::u32string code_points;
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<Utf8Lead> lead = utf8_lead(byte(i));
    if (!lead) return std::nullopt;
    const std::size_t length = static_cast<std::size_t>(lead->continuation_bytes) + 1;
    if (i + length > text.size()) return std::nullopt;
    char32_t code_point = lead->bits;
    for (std::size_t k = 1; k < length; ++k) {
      const std::uint8_t low = k == 1 ? lead->second_low : 0x80;
      const std::uint8_t high = k == 1 ? lead->second_high : 0xBF;
      if (byte(i + k) < low || byte(i + k) > high) return std::nullopt;
      code_point = code_point << 6 | (byte(i + k) & 0x3Fu);
    }
    code_points += code_point;
    i += length;
  }
  return code_points;
}

// C0 (U+0000-U+001F), DEL and C1 (U+0080-U+009F).
constexpr bool is_control_character(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

// Well-formed UTF-8 without a control character but those in `allowed` (such as the line end).
inline bool is_shown_text(std::string_view text, std::u32string_view allowed = {}) {
  const std::optional<std::u32string> code_points = utf8_code_points(text);
  if (!code_points) return false;
  for (const char32_t c : *code_points) {
    if (is_control_character(c) && allowed.find(c) == std::u32string_view::npos) return false;
  }
  return true;
}

}  // namespace zambro
