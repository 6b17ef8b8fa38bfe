/*
 * Converts bytes to glyphs and back and compares the results with fixed texts. The first tests
 * send single bytes and runs through append_utf8 and from_unicode; glyphs_of gives them a fresh
 * string for each call. The last suite feeds named UTF-8 texts, valid and malformed, to
 * from_utf8_shown.
 */
#include "text/cp437.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

std::string glyphs_of(std::string_view bytes) {
  std::string out;
  cp437::append_utf8(out, bytes);
  return out;
}

TEST(Cp437, EveryPrintableByteComesBackFromItsGlyph) {
  // The counter is an int because a std::uint8_t would wrap from FFh to 0 and the loop would never
  // end.
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    const auto back = cp437::from_unicode(cp437::to_unicode(static_cast<std::uint8_t>(byte)));
    ASSERT_TRUE(back) << byte;
    EXPECT_EQ(*back, byte);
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
