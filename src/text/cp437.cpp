/*
 * Converts between code page 437 bytes and Unicode, in both directions. Going out, a byte is
 * looked up in the glyph tables and its UTF-8 form is taken from a table built once from them.
 * Coming in, UTF-8 is decoded one character at a time and the code point is searched for in the
 * upper half of the same tables. The two directions are not mirror images: control bytes go out as
 * pictures, but those pictures do not come back as control bytes.
 */
#include "text/cp437.h"

#include <array>
#include <cstddef>
#include <optional>

#include "text/utf8_lead.h"

namespace zambro::cp437 {
namespace {

// Glyphs of 00h-1Fh, 7Fh and 80h-FFh; 20h-7Eh are ASCII.
constexpr std::array<char32_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// The position is the byte less 80h, and from_unicode searches this table too, so a changed entry
// changes both directions.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

constexpr char32_t kHouse = 0x2302;  // 7Fh

// The bytes have no terminating zero; only `length` tells where the glyph ends.
struct Utf8Glyph {
  char bytes[4] = {};
  std::uint8_t length = 0;
};

// Three bytes are enough, because the tables hold no code point above FFFFh. For example 00E9h
// becomes C3h A9h: the upper bits give C0h | 3 and the lower six give 80h | 29h.
Utf8Glyph encode(char32_t c) {
  Utf8Glyph g;
  if (c < 0x80) {
    g.bytes[0] = static_cast<char>(c);
    g.length = 1;
  } else if (c < 0x800) {
    g.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    g.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    g.length = 2;
  } else {
    g.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    g.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    g.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    g.length = 3;
  }
  return g;
}

const std::array<Utf8Glyph, 256>& utf8_table() {
  // Built on the first call and kept until the program ends, which lets utf8_glyph hand out views
  // into it.
  static const std::array<Utf8Glyph, 256> kTable = [] {
    std::array<Utf8Glyph, 256> t{};
    for (std::size_t b = 0; b < t.size(); ++b)
      t[b] = encode(to_unicode(static_cast<std::uint8_t>(b)));
    return t;
  }();
  return kTable;
}

struct Decoded {
  char32_t code_point = 0;
  std::size_t length = 0;  // 0: the byte at the start is no well-formed character's
};

// Only well-formed UTF-8 (see utf8_lead.h).
Decoded decode_utf8(std::string_view text) {
  // char may be signed, and a negative value would fail the range checks below. The text must not
  // be empty, since byte 0 is read at once.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::optional<Utf8Lead> lead = utf8_lead(byte(0));
  if (!lead) return {};
  const std::size_t length = static_cast<std::size_t>(lead->continuation_bytes) + 1;
  // A character cut off by the end of the text counts as malformed.
  if (text.size() < length) return {};
  char32_t code_point = lead->bits;
  // The lead byte sets the range of the second byte; from the third on it is 80h to BFh. C3h A9h
  // gives 3, then 3 * 64 + 29h = E9h.
  std::uint8_t low = lead->second_low;
  std::uint8_t high = lead->second_high;
  for (std::size_t i = 1; i < length; ++i) {
    if (byte(i) < low || byte(i) > high) return {};
    code_point = (code_point << 6) | (byte(i) & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {code_point, length};
}

}  // namespace

char32_t to_unicode(std::uint8_t byte) {
  if (byte < 0x20) return kLow[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return kHouse;
  return kHigh[byte - 0x80];
}

// The view points into the static table, so it stays valid, but it is not zero-terminated.
std::string_view utf8_glyph(std::uint8_t byte) {
  const Utf8Glyph& g = utf8_table()[byte];
  return {g.bytes, g.length};
}

void append_utf8(std::string& out, std::uint8_t byte) {
  out += utf8_glyph(byte);
}

// Copies runs of plain ASCII in one go and sends the byte that ends a run through the table.
// `bytes` must not be a view into `out`, whose storage may move as it grows.
void append_utf8(std::string& out, std::string_view bytes) {
  // Bytes from 80h up fail this test whether char is signed or not.
  auto printable = [](char c) { return c >= 0x20 && c < 0x7F; };
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t end = i;
    while (end < bytes.size() && printable(bytes[end])) ++end;
    out.append(bytes.substr(i, end - i));
    if (end == bytes.size()) break;
    append_utf8(out, static_cast<std::uint8_t>(bytes[end]));
    i = end + 1;
  }
}

// Unlike append_utf8, this keeps control bytes as they are: 09h stays a tab and does not become a
// picture.
std::string name_to_utf8(std::string_view bytes) {
  std::string name;
  name.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto code = static_cast<std::uint8_t>(byte);
    if (code < 0x80) {
      name += byte;
    } else {
      append_utf8(name, code);
    }
  }
  return name;
}

// Control codes, and the pictures that to_unicode gives for bytes below 20h, have no answer here,
// apart from the blank.
std::optional<std::uint8_t> from_unicode(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<std::uint8_t>(code_point);
  if (code_point == kHouse) return 0x7F;
  for (std::size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == code_point) return static_cast<std::uint8_t>(0x80 + i);
  }
  // Letters that the PC's glyphs stand for as well.
  switch (code_point) {
    case 0x03B2:
      return 0xE1;  // Greek beta, drawn like sharp s
    case 0x03BC:
      return 0xE6;  // Greek mu, drawn like the micro sign
    case 0x2126:
      return 0xEA;  // ohm sign
    default:
      return std::nullopt;
  }
}

// A well-formed character without a byte becomes one question mark, however long it is, while
// malformed input gives one for each byte passed over. C3h before the letter a gives a question
// mark and then the a.
std::string from_utf8_shown(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded decoded = decode_utf8(utf8.substr(i));
    const std::optional<std::uint8_t> byte =
        decoded.length == 0 ? std::nullopt : from_unicode(decoded.code_point);
    shown += byte ? static_cast<char>(*byte) : '?';
    // A malformed start moves on by one byte, so the loop ends and the next byte gets its own
    // chance to begin a character.
    i += decoded.length == 0 ? 1 : decoded.length;
  }
  return shown;
}

}  // namespace zambro::cp437
