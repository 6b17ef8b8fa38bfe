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
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    const auto back = cp437::from_unicode(cp437::to_unicode(static_cast<std::uint8_t>(byte)));
    ASSERT_TRUE(back) << byte;
    EXPECT_EQ(*back, byte);
  }
}

TEST(Cp437, ControlBytesHaveGlyphsAndNoCharacterComesBackBelow20h) {
  EXPECT_EQ(glyphs_of(std::string("\x00\x01\x1b\x7f", 4)), " ☺←⌂");
  EXPECT_FALSE(cp437::from_unicode(0x263A));  // the smiley is 01h, no typed character
  EXPECT_FALSE(cp437::from_unicode(U'€'));
  EXPECT_EQ(cp437::from_unicode(0x03B2), 0xE1);
}

TEST(Cp437, TextConvertsRunsAndSingleGlyphsAlike) {
  const std::string bytes =
      "Caf\x82 \xAE"
      "DOS\xAF\r\n\xCD\xCD";
  std::string one_by_one;
  for (const char b : bytes) cp437::append_utf8(one_by_one, static_cast<std::uint8_t>(b));
  EXPECT_EQ(glyphs_of(bytes), one_by_one);
  EXPECT_EQ(glyphs_of(bytes), "Café «DOS»♪◙══");
}

}  // namespace
}  // namespace zambro
