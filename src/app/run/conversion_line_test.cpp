#include "app/run/conversion_line.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

using Side = std::optional<ConferenceNumber>;

TEST(ConversionLine, OnlyLinesStartingWithConvertInCapitalsCount) {
  EXPECT_TRUE(is_conversion_line("CONVERT=5,112"));
  EXPECT_TRUE(is_conversion_line("CONVERT"));
  EXPECT_TRUE(is_conversion_line("CONVERTED=1,2"));
  EXPECT_FALSE(is_conversion_line("convert=5,112"));
  EXPECT_FALSE(is_conversion_line("; CONVERT=5,112"));
  EXPECT_FALSE(is_conversion_line(" CONVERT=5,112"));
  EXPECT_FALSE(is_conversion_line("CONVER"));
  EXPECT_FALSE(is_conversion_line(""));
}

struct ParseCase {
  std::string_view line;
  Side local;
  Side host;
};

class ConversionLineParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ConversionLineParse, FindsBothNumbersByPosition) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(parse_conversion_line(c.line), (ConversionPair{c.local, c.host})) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionLineParse,
    testing::Values(
        ParseCase{"CONVERT=5,112;Sysops", 5, 112}, ParseCase{"CONVERT=5,112", 5, 112},
        ParseCase{"CONVERT = 5 , 112 ; x", 5, 112},
        // Without "=" the whole line is the value part: "CONVERT 5" has no leading number.
        ParseCase{"CONVERT 5,112", 0, 112},
        ParseCase{"CONVERT=1 2,3 4", 12, 34},      // blanks inside a number are ignored
        ParseCase{"CONVERT=5abc,112xyz", 5, 112},  // text after the digits does not matter
        ParseCase{"CONVERT=2.5,3.5", 2, 4},        // rounding half to even
        ParseCase{"CONVERT=5,112,7", 5, 112},      // a second comma ends the host number
        ParseCase{"CONVERT=a=1,2", 0, 2},          // the first "=" starts the value part
        ParseCase{"CONVERT=5,;x", 5, 0},           // an empty host field is 0
        ParseCase{"CONVERT=,7", 0, 7},
        // No "," at all: the local number alone, no host conference.
        ParseCase{"CONVERT=5", 5, std::nullopt}, ParseCase{"CONVERT=5;1,2", 5, 2},
        ParseCase{"CONVERT", 0, std::nullopt},
        // Numbers the tables cannot hold name no conference.
        ParseCase{"CONVERT=-1,112", std::nullopt, 112},
        ParseCase{"CONVERT=5,65536", 5, std::nullopt}, ParseCase{"CONVERT=65535,0", 65535, 0},
        ParseCase{"CONVERT=40000,2001", 40000, 2001},
        ParseCase{"CONVERT=1E400,3", std::nullopt, 3},    // to number overflows
        ParseCase{"CONVERT=1.5%,3", std::nullopt, 3},     // type mismatch
        ParseCase{"CONVERT=65535.5,1", std::nullopt, 1},  // rounds out of range
        ParseCase{"CONVERT=&H10,&O17", 16, 15}, ParseCase{"CONVERT=&HFFFF,1", std::nullopt, 1}));

}  // namespace
}  // namespace zambro
