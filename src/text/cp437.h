// Code page 437, the PC's character set, and its Unicode glyphs. Every byte has a visible glyph:
// 00h shows as a blank, 01h-1Fh and 7Fh as the symbols the PC shows for them, so that no byte
// from a file or a keystroke can ever reach a terminal as a control character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zambro::cp437 {

// The glyph the PC shows for a byte.
char32_t to_unicode(std::uint8_t byte);
// The glyph's UTF-8 encoding (1 to 3 bytes).
std::string_view utf8_glyph(std::uint8_t byte);
void append_utf8(std::string& out, std::uint8_t byte);
// Printable ASCII, nearly all of a typical line, is its own glyph and is copied in runs.
void append_utf8(std::string& out, std::string_view bytes);
// The bytes' glyphs as UTF-8 text.
inline std::string to_utf8(std::string_view bytes) {
  std::string text;
  append_utf8(text, bytes);
  return text;
}

// A file name's code page 437 bytes as the UTF-8 name a host's file system takes: ASCII as it
// is (a control byte names itself, not its glyph), every byte 80h-FFh as its glyph.
std::string name_to_utf8(std::string_view bytes);

// The byte 20h-FFh that shows this character, if code page 437 has it.
std::optional<std::uint8_t> from_unicode(char32_t code_point);

// UTF-8 text as code page 437 shows it: each character that the code page has as its byte, each
// other character (a control character among them) and each byte of malformed UTF-8 as "?".
std::string from_utf8_shown(std::string_view utf8);

}  // namespace zambro::cp437
