// Code page 437 to UTF-8 and back over any bytes. Every byte becomes one character, its glyph,
// as well-formed UTF-8 without a control character (00h a blank, 01h-1Fh and 7Fh their symbols),
// and the glyphs of 20h-FFh read back as the very bytes. A name's conversion for the host keeps
// ASCII as it is and is well-formed UTF-8. Any UTF-8 text shown in code page 437 is one byte per
// character (and per byte of malformed UTF-8), none of them a control byte, and converts back
// to the same text where the code page has each character. The encoder of code points writes
// what the decoder reads.
//
// Input: the bytes, taken as code page 437 and as UTF-8 alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "testing/utf8_text.h"
#include "text/cp437.h"
#include "text/utf8_append.h"

namespace {

using namespace zambro;

void check_glyphs(std::string_view bytes) {
  const std::string utf8 = cp437::to_utf8(bytes);
  const std::optional<std::u32string> glyphs = utf8_code_points(utf8);
  FUZZ_CHECK(glyphs);
  FUZZ_CHECK(glyphs->size() == bytes.size());
  FUZZ_CHECK(is_shown_text(utf8));
  const std::string back = cp437::from_utf8_shown(utf8);
  FUZZ_CHECK(back.size() == bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(bytes[i]);
    FUZZ_CHECK((*glyphs)[i] == cp437::to_unicode(byte));
    // The symbols of 01h-1Fh are no characters one can type: they read back as "?".
    const char expected = byte == 0 ? ' ' : byte < 0x20 ? '?' : bytes[i];
    FUZZ_CHECK(back[i] == expected);
  }
}

void check_host_name(std::string_view bytes) {
  const std::string name = cp437::name_to_utf8(bytes);
  FUZZ_CHECK(utf8_code_points(name));
  std::size_t at = 0;
  for (const char byte : bytes) {
    if (static_cast<std::uint8_t>(byte) < 0x80) {
      FUZZ_CHECK(name[at] == byte);
      ++at;
    } else {
      const std::string_view glyph = cp437::utf8_glyph(static_cast<std::uint8_t>(byte));
      FUZZ_CHECK(name.substr(at, glyph.size()) == glyph);
      at += glyph.size();
    }
  }
  FUZZ_CHECK(at == name.size());
}

void check_shown(std::string_view text) {
  const std::string shown = cp437::from_utf8_shown(text);
  for (const char byte : shown) FUZZ_CHECK(static_cast<std::uint8_t>(byte) >= 0x20);
  FUZZ_CHECK(cp437::from_utf8_shown(cp437::to_utf8(shown)) == shown);
  const std::optional<std::u32string> code_points = utf8_code_points(text);
  if (!code_points) return;
  FUZZ_CHECK(shown.size() == code_points->size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const char32_t c = (*code_points)[i];
    const auto byte = static_cast<std::uint8_t>(shown[i]);
    // A character the code page has is its byte, whose glyph it is, or one of the letters the
    // glyphs stand for too (beta, mu, the ohm sign).
    if (byte == '?' && c != U'?') continue;
    FUZZ_CHECK(cp437::to_unicode(byte) == c || c == 0x03B2 || c == 0x03BC || c == 0x2126);
  }
  std::string encoded;
  for (const char32_t c : *code_points) append_utf8_code_point(encoded, c);
  FUZZ_CHECK(encoded == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_glyphs(bytes);
  check_host_name(bytes);
  check_shown(bytes);
  return 0;
}
