#include "text/ascii.h"

#include <gtest/gtest.h>

#include <string_view>

namespace zambro {
namespace {

TEST(AsciiCase, OnlyTheLettersAToZFold) {
  // The bytes just outside a-z, and letters of code page 437 above 7Fh, stay as they are.
  EXPECT_EQ(fold_ascii_case('a'), 'A');
  EXPECT_EQ(fold_ascii_case('z'), 'Z');
  for (char c : {'`', '{', '@', '[', 'A', '5', '\x82', '\xE9', '\xFF'}) {
    EXPECT_EQ(fold_ascii_case(c), c) << static_cast<int>(c);
  }
  EXPECT_TRUE(equal_ignoring_ascii_case("Control.Dat", "CONTROL.DAT"));
  EXPECT_FALSE(equal_ignoring_ascii_case("H\x82lp", "H\x90LP"));  // é and É are other bytes
  EXPECT_FALSE(equal_ignoring_ascii_case("ab", "abc"));
  EXPECT_FALSE(equal_ignoring_ascii_case("@", "`"));
}

struct TrimCase {
  std::string_view text;
  std::string_view both;
  std::string_view trailing;
};

TEST(AsciiBlanks, TrimRemovesBlanksOnly) {
  const TrimCase cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {"Sysops", "Sysops", "Sysops"},
      {"  Ham Radio  ", "Ham Radio", "  Ham Radio"},
      {"\tTab\t ", "\tTab\t", "\tTab\t"},  // a tab is no blank
      {" \xFF ", "\xFF", " \xFF"},         // nor is the non-breaking space of code page 437
  };
  for (const TrimCase& c : cases) {
    EXPECT_EQ(trim_blanks(c.text), c.both) << '"' << c.text << '"';
    EXPECT_EQ(trim_trailing_blanks(c.text), c.trailing) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace zambro
