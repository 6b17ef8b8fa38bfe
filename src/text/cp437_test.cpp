#include "text/cp437.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zambro {
namespace {

std::string glyphs_of(std::string_view bytes) {
  std::string out;
  cp437::append_utf8(out, bytes);
  return out;
}

// Code page 437 as the IBM PC shows it, 16 bytes a row, written out from the published mapping
// rather than from cp437.cpp, so that a glyph misplaced there shows here: 20h-7Eh and 80h-FFh
// as Unicode's mapping table of the code page has them (E1h is the sharp s, E6h the micro sign,
// EAh the Greek capital omega, FFh the no-break space). That table maps 00h-1Fh and 7Fh to the
// control characters; the program departs from it there on purpose, so that no byte reaches a
// terminal as a control: 01h-1Fh and 7Fh are the glyphs the PC draws for them, and 00h, an
// empty cell on the PC's screen, is a blank.
constexpr std::array<std::u32string_view, 16> kPublished = {
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",       // 00h
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",       // 10h
    U" !\"#$%&'()*+,-./",      // 20h
    U"0123456789:;<=>?",       // 30h
    U"@ABCDEFGHIJKLMNO",       // 40h
    U"PQRSTUVWXYZ[\\]^_",      // 50h
    U"`abcdefghijklmno",       // 60h
    U"pqrstuvwxyz{|}~⌂",       // 70h
    U"ÇüéâäàåçêëèïîìÄÅ",       // 80h
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",       // 90h
    U"áíóúñÑªº¿⌐¬½¼¡«»",       // A0h
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",       // B0h
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧",       // C0h
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",       // D0h
    U"αßΓπΣσµτΦΘΩδ∞φε∩",       // E0h
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",  // F0h
};

char32_t published(int byte) {
  return kPublished[static_cast<std::size_t>(byte / 16)][static_cast<std::size_t>(byte % 16)];
}

TEST(Cp437, EveryByteShowsThePublishedGlyph) {
  for (const std::u32string_view row : kPublished) ASSERT_EQ(row.size(), 16U);
  for (int byte = 0x00; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(testing::Message() << "byte " << std::hex << byte);
    EXPECT_EQ(static_cast<std::uint32_t>(cp437::to_unicode(static_cast<std::uint8_t>(byte))),
              static_cast<std::uint32_t>(published(byte)));
  }
}

// What a typed or named character becomes: its byte of the code page, never a control byte.
TEST(Cp437, PublishedGlyphsGiveTheirBytesButNeverAControlByte) {
  for (int byte = 0x00; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(testing::Message() << "byte " << std::hex << byte);
    const std::optional<std::uint8_t> back = cp437::from_unicode(published(byte));
    if (byte == 0x00) {
      EXPECT_EQ(back, 0x20);  // the blank that 00h shows as is the blank's own byte
    } else if (byte < 0x20) {
      EXPECT_EQ(back, std::nullopt);
    } else {
      EXPECT_EQ(back, byte);
    }
  }
}

TEST(Cp437, ControlBytesHaveGlyphsAndNoCharacterComesBackBelow20h) {
  // The length 4 is given because the text starts with a zero byte, at which a plain C string
  // would end.
  EXPECT_EQ(glyphs_of(std::string("\x00\x01\x1b\x7f", 4)), " ☺←⌂");
  EXPECT_FALSE(cp437::from_unicode(0x263A));  // the smiley is 01h, no typed character
  EXPECT_FALSE(cp437::from_unicode(U'€'));
  // Two characters share byte E1h: beta here, and the sharp s in LettersOfTheCodePage below.
  EXPECT_EQ(cp437::from_unicode(0x03B2), 0xE1);
}

TEST(Cp437, TextConvertsRunsAndSingleGlyphsAlike) {
  // The literal is split after \xAE because a hex escape would swallow the D of DOS as another
  // digit.
  const std::string bytes =
      "Caf\x82 \xAE"
      "DOS\xAF\r\n\xCD\xCD";
  std::string one_by_one;
  for (const char b : bytes) cp437::append_utf8(one_by_one, static_cast<std::uint8_t>(b));
  EXPECT_EQ(glyphs_of(bytes), one_by_one);
  EXPECT_EQ(glyphs_of(bytes), "Café «DOS»♪◙══");
}

struct ShownCase {
  const char* name;
  std::string utf8;
  std::string shown;
};
// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const ShownCase& c, std::ostream* os) {
  *os << c.name;
}

class FromUtf8Shown : public testing::TestWithParam<ShownCase> {};

TEST_P(FromUtf8Shown, KeepsWhatTheCodePageHasAndMarksTheRest) {
  EXPECT_EQ(cp437::from_utf8_shown(GetParam().utf8), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FromUtf8Shown,
    testing::Values(
        ShownCase{"Ascii", "net/rnet.cfg", "net/rnet.cfg"},
        ShownCase{"LettersOfTheCodePage", "Gr\xc3\xbc\xc3\x9f \xe2\x94\x80", "Gr\x81\xe1 \xc4"},
        ShownCase{"LackingCharacters", "\xe6\x97\xa5\xe2\x82\xac\xf0\x9f\x98\x80x", "???x"},
        ShownCase{"ControlCharacters", std::string("a\tb\x7f\x00", 5), "a?b??"},
        ShownCase{"MalformedBytesEach", "\xc3(\xe9\x80\xc0\xaf", "?(????"},
        ShownCase{"OverlongAndSurrogate", "\xe0\x80\xaf\xed\xa0\x80", "??????"},
        ShownCase{"CutShortAtTheEnd", "ok\xe2\x82", "ok??"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zambro
