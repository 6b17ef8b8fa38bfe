/*
 * Checks the conversion through tables of texts and expected results. Each test for accepted text
 * passes its table as a range to one helper, which first makes sure that a row raises no fault and
 * then compares the value exactly. The fault test walks its own table and checks both the message
 * and the fault site. The tests share no state, so a new case is one more row in the table of the
 * rule it exercises.
 */
#include "text/to_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "testing/fault_testing.h"
#include "text/fault_sites.h"

namespace zambro {
namespace {

using namespace std::string_literals;

struct NumberCase {
  std::string text;
  // Compared with ==, so a fraction here must be the literal whose nearest double the conversion
  // gives. The sign of a zero goes unnoticed: "-" yields -0.0, which equals 0.
  double expected;
};

void expect_numbers(const NumberCase* begin, const NumberCase* end) {
  for (const NumberCase* c = begin; c != end; ++c) {
    const auto fault = fault_raised_by([c] { to_number(c->text); });
    // A fault ends the helper, so the later rows of that table are not tried. The conversion is
    // repeated below because the first call's value is discarded.
    ASSERT_FALSE(fault.has_value()) << '"' << c->text << "\" faulted: " << fault->message();
    EXPECT_EQ(to_number(c->text), c->expected) << '"' << c->text << '"';
  }
}

// Reading stops at the first character that cannot continue the number: the second "." of "1.2.3"
// leaves 12 x 10^-1, and the second "E" of "1E2E3" leaves 100.
TEST(ToNumberTest, DecimalForm) {
  const NumberCase cases[] = {
      {"12", 12},
      {"  12", 12},
      {"\t\n12", 12},
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"-3", -3},
      {"- 3", -3},
      {"-  3", -3},
      {"+4", 4},
      {"--3", 0},
      {"-", 0},
      {"1.5E2", 150},
      {"1.5e2", 150},
      {"1d2", 100},
      {"1D-2", 0.01},
      {"1E", 1},
      {"1E+", 1},
      {"1e-", 1},
      {"1E2E3", 100},
      {"1.2.3", 1.2},
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"E5", 0},
      {"000123", 123},
      {"007.50", 7.5},
      {"0.000123", 0.000123},
      {"12,34", 12},
  };
  expect_numbers(std::begin(cases), std::end(cases));
}

// In "- 1 . 5 e - 1" the digits 15 carry exponent -1 from the point and -1 from the "e" part, so
// 15 x 10^-2 gives -0.15.
TEST(ToNumberTest, FillersInsideTheDecimalFormAreIgnored) {
  const NumberCase cases[] = {
      {"1 2", 12},
      {"1\r2", 12},
      {"1\t2\n3", 123},
      {"\r12", 12},
      {"- 1 . 5 e - 1", -0.15},
      {"1 E 2", 100},
      {"12\r\n", 12},
      // A carriage return is not skipped ahead of the "&" form, so the text reads as decimal.
      {"\r&H1F", 0},
  };
  expect_numbers(std::begin(cases), std::end(cases));
}

TEST(ToNumberTest, UsesEighteenSignificantDigits) {
  const NumberCase cases[] = {
      // 9007199254740993 lies halfway between two doubles; an exact reading of the full text
      // would round up, but the digits after the eighteenth are dropped, leaving the tie.
      {"9007199254740993.0001", 9007199254740992.0},
      {"9007199254740993.01", 9007199254740994.0},
      // Digits beyond the eighteenth before the point still count as powers of ten.
      {"9007199254740993000001E-6", 9007199254740992.0},
      {"123456789012345678901", 123456789012345678000.0},
      // Leading zeros, before and after the point, are not significant.
      {"0000000000000000009007199254740993.01", 9007199254740994.0},
      {"0.0000000000000000009007199254740993000001E34", 9007199254740992.0},
      {"0.0000000000000000000001", 1e-22},
  };
  expect_numbers(std::begin(cases), std::end(cases));
}

// Long zero runs must cancel against the exponent. "1" with 400 zeros keeps 18 digits and counts
// the other 383 as powers of ten; 383 - 400 = -17, and 10^17 x 10^-17 is 1.
TEST(ToNumberTest, ExtremeMagnitudes) {
  const double largest = std::numeric_limits<double>::max();
  const NumberCase cases[] = {
      {"1E308", 1e308},
      {"-1E308", -1e308},
      {"1.79769313486231570E308", largest},
      {"1.79769313486231580E308", largest},
      {"0E99999999999", 0},
      {"1E-400", 0},
      {"1E-99999999999", 0},
      {"4.9406564584124654E-324", std::numeric_limits<double>::denorm_min()},
      {"1" + std::string(400, '0') + "E-400", 1},
      {"0." + std::string(400, '0') + "1E401", 1},
  };
  expect_numbers(std::begin(cases), std::end(cases));
}

// Blanks end this form instead of being ignored, so "&H1 F" is 1 and "& H1F" is 0. A sign ahead of
// "&" sends the text to the decimal form, which finds no digits.
TEST(ToNumberTest, RadixForm) {
  const NumberCase cases[] = {
      {"&H1F", 31},
      {"&h1f", 31},
      {"  &HfF", 255},
      {"&O17", 15},
      {"&o17", 15},
      {"&17", 15},
      {"&777", 511},
      {"&", 0},
      {"&H", 0},
      {"&Hzz", 0},
      {"&O", 0},
      {"&8", 0},
      {"& H1F", 0},
      {"&H1 F", 1},
      {"&H1G", 1},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&HFFFF", -1},
      {"&H10000", 65536},
      {"&H7FFFFFFF", 2147483647},
      {"&H80000000", -2147483648.0},
      {"&HFFFFFFFF", -1},
      {"&H00000000000000001", 1},
      {"&37777777777", -1},
      {"-&H1F", 0},
  };
  expect_numbers(std::begin(cases), std::end(cases));
}

// In "12 %" the blank is passed over and the mark is checked, but in "&H1F %" the blank itself
// stands in the mark's place. "1.2.3%" passes because the second "." stands there.
TEST(ToNumberTest, TypeMarksThatSuitTheNumber) {
  const NumberCase cases[] = {
      {"12%", 12},
      {"12 %", 12},
      {"-32768%", -32768},
      {"32767%", 32767},
      {"%", 0},
      {"12%3", 12},
      {"1.2.3%", 1.2},
      {"12&", 12},
      {"2147483647&", 2147483647},
      {"-2147483648&", -2147483648.0},
      {"1.5!", 1.5},
      {"1.5#", 1.5},
      {"1E2!", 100},
      {"&HFFFF%", -1},
      {"&H7FFF%", 32767},
      {"&H10000&", 65536},
      {"&HFFFFFFFF&", -1},
      {"&H1F%abc", 31},
      {"&H1F %", 31},
  };
  expect_numbers(std::begin(cases), std::end(cases));
}

// The magnitude is settled before the mark is checked, so "1E400%" overflows. "1E2%" fails for its
// exponent although 100 would fit, while twenty nines make a valid double that is out of range for
// "%".
TEST(ToNumberTest, Faults) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"1E309", "Overflow"},
      {"1E400", "Overflow"},
      {"-1E400", "Overflow"},
      {"1E99999999999", "Overflow"},
      {"1.79769313486231581E308", "Overflow"},
      {std::string(400, '9'), "Overflow"},
      {"1E400%", "Overflow"},
      {"&H100000000", "Overflow"},
      {"&40000000000", "Overflow"},
      {"1.5%", "Type mismatch"},
      {"12.%", "Type mismatch"},
      {".%", "Type mismatch"},
      {"1E2%", "Type mismatch"},
      {"40000%", "Type mismatch"},
      {"32768%", "Type mismatch"},
      {"-32769%", "Type mismatch"},
      {"99999999999999999999%", "Type mismatch"},
      {"1.5&", "Type mismatch"},
      {"2147483648&", "Type mismatch"},
      {"-2147483649&", "Type mismatch"},
      {"&H10000%", "Type mismatch"},
  };
  for (const Case& c : cases) {
    const auto fault = fault_raised_by([&c] { to_number(c.text); });
    // Must stay an ASSERT, since the lines below dereference the fault.
    ASSERT_TRUE(fault.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(fault->message(), c.message) << '"' << c.text << '"';
    EXPECT_EQ(fault->location(), text_fault_site::kToNumber);
  }
}

}  // namespace
}  // namespace zambro
