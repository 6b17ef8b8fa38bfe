/*
 * Runs one table of texts through the reader and checks the form, the value and the yes-or-no
 * shortcut for each. Texts expected to be whole also go to listed_number, which must give the same
 * number.
 */
#include "app/run/plain_number.h"

#include <gtest/gtest.h>

#include <string>

#include "app/run/conference_number.h"

namespace zambro {
namespace {

struct PlainCase {
  std::string_view text;
  PlainNumberForm form;
  ConferenceNumber value;
};

constexpr PlainNumberForm kWhole = PlainNumberForm::kWhole;
constexpr PlainNumberForm kEmpty = PlainNumberForm::kEmpty;
constexpr PlainNumberForm kOut = PlainNumberForm::kOutOfRange;
constexpr PlainNumberForm kNot = PlainNumberForm::kNotPlain;

TEST(PlainNumber, OnlyDigitsWithBlanksAroundThemAreWhole) {
  // The long run of nines would overflow 32 bits if the value kept growing. The text with a NUL is
  // given its size, since a bare literal would end there and read as a whole 1.
  const PlainCase cases[] = {
      {"0", kWhole, 0},
      {"65535", kWhole, 65535},
      {" \t2001 \t", kWhole, 2001},
      {"007", kWhole, 7},
      {"00000000000000000000000000012", kWhole, 12},
      {"", kEmpty, 0},
      {" \t ", kEmpty, 0},
      {"65536", kOut, 0},
      {"99999999999999999999999999999", kOut, 0},
      {"-1", kOut, 0},
      {" -65536 ", kOut, 0},
      {"-0", kNot, 0},
      {"-", kNot, 0},
      {"+5", kNot, 0},
      {"6 106", kNot, 0},
      {"1.5", kNot, 0},
      {"5.", kNot, 0},
      {"1e2", kNot, 0},
      {"&H10", kNot, 0},
      {"5%", kNot, 0},
      {"5!", kNot, 0},
      {"5#", kNot, 0},
      {"abc", kNot, 0},
      {"12abc", kNot, 0},
      {std::string_view("1\0", 2), kNot, 0},
      {"\f5", kNot, 0},
  };
  for (const PlainCase& c : cases) {
    // A failed EXPECT does not stop the loop, so the trace tells which text it was.
    SCOPED_TRACE(std::string(c.text));
    const PlainNumber number = read_plain_number(c.text);
    EXPECT_EQ(number.form, c.form);
    EXPECT_EQ(number.value, c.value);
    EXPECT_EQ(is_plain_whole_number(c.text), c.form == kWhole);
    // A plain number means to the tables what it means to a person.
    if (c.form == kWhole) {
      EXPECT_EQ(listed_number(c.text), c.value);
    }
  }
}

}  // namespace
}  // namespace zambro
