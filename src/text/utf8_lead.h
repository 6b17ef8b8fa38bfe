// What the first byte of a UTF-8 character says about the rest of it. Only well-formed UTF-8 is
// taken: no overlong forms, no surrogates, nothing past U+10FFFF; the bounds on the second byte
// are what exclude them (every later byte is 80h to BFh).
#pragma once

#include <cstdint>
#include <optional>

namespace zambro {

struct Utf8Lead {
  int continuation_bytes = 0;  // 0 for ASCII
  char32_t bits = 0;           // the code point's bits that the lead byte holds
  std::uint8_t second_low = 0x80;
  std::uint8_t second_high = 0xBF;
};

// nullopt for a byte that starts no well-formed character (a continuation byte, C0h, C1h, F5h
// and above).
constexpr std::optional<Utf8Lead> utf8_lead(std::uint8_t lead) {
  if (lead < 0x80) return Utf8Lead{0, lead};
  if (lead >= 0xC2 && lead <= 0xDF) return Utf8Lead{1, lead & 0x1Fu};
  if (lead >= 0xE0 && lead <= 0xEF) {
    return Utf8Lead{2, lead & 0x0Fu, static_cast<std::uint8_t>(lead == 0xE0 ? 0xA0 : 0x80),
                    static_cast<std::uint8_t>(lead == 0xED ? 0x9F : 0xBF)};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    return Utf8Lead{3, lead & 0x07u, static_cast<std::uint8_t>(lead == 0xF0 ? 0x90 : 0x80),
                    static_cast<std::uint8_t>(lead == 0xF4 ? 0x8F : 0xBF)};
  }
  return std::nullopt;
}

}  // namespace zambro
