#include "app/run/convert_line.h"

#include <gtest/gtest.h>

#include <string>

namespace zambro {
namespace {

using Side = std::optional<ConferenceNumber>;
using Flaw = ConvertLineFlaw;
using Field = ConvertField;

TEST(ConvertLine, OnlyLinesStartingWithConvertInCapitalsAreConvertLines) {
  for (const std::string_view line : {"CONVERT=5,112", "CONVERT", "CONVERTED=1,2", "CONVERT 5"}) {
    EXPECT_TRUE(is_convert_line(line)) << line;
  }
  for (const std::string_view line : {"convert=5,112", "Convert=5,105", "; CONVERT=5,112",
                                      " CONVERT=5,112", "\t CONVERT=5,105", "CONVER", ""}) {
    EXPECT_FALSE(is_convert_line(line)) << line;
  }
}

struct ParseCase {
  std::string line;
  Side local;
  Side host;
};

class ConvertLinePairing : public testing::TestWithParam<ParseCase> {};

// Well-formed or not, the report reads every CONVERT line by position.
TEST_P(ConvertLinePairing, FindsBothNumbersByPosition) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(parse_convert_line(c.line).pairing, (Pairing{c.local, c.host})) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertLinePairing,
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

struct FlawCase {
  std::string line;
  Flaw flaw;
  Field field = Field::kNone;
  std::string field_text = "";  // the flawed field as the line points at it
};

// The forms a sysop has been caught by, each with its one reason.
const FlawCase kMalformed[] = {
    {"CONVERT 5,105", Flaw::kNoEquals},
    {"CONVERT", Flaw::kNoEquals},
    {"CONVERT=abc,101", Flaw::kNotPlain, Field::kLocal, "abc"},
    {"CONVERT=,109", Flaw::kEmptyField, Field::kLocal, ""},
    {"CONVERT=", Flaw::kEmptyField, Field::kLocal, ""},
    {"CONVERT=5,", Flaw::kEmptyField, Field::kHost, ""},
    {"CONVERT=5, ;x", Flaw::kEmptyField, Field::kHost, ""},
    {"CONVERT=6 106", Flaw::kNotPlain, Field::kLocal, "6 106"},
    {"CONVERT= 6 106 ,7", Flaw::kNotPlain, Field::kLocal, "6 106"},
    {"CONVERT=1.5,101", Flaw::kNotPlain, Field::kLocal, "1.5"},
    {"CONVERT=5,1e2", Flaw::kNotPlain, Field::kHost, "1e2"},
    {"CONVERT=&H10,101", Flaw::kNotPlain, Field::kLocal, "&H10"},
    {"CONVERT=5%,105", Flaw::kNotPlain, Field::kLocal, "5%"},
    {"CONVERT=5,105!", Flaw::kNotPlain, Field::kHost, "105!"},
    {"CONVERT=5#,105", Flaw::kNotPlain, Field::kLocal, "5#"},
    {"CONVERT=+5,105", Flaw::kNotPlain, Field::kLocal, "+5"},
    {"CONVERT=5,105 junk", Flaw::kNotPlain, Field::kHost, "105 junk"},
    {"CONVERT=5,65536", Flaw::kOutOfRange, Field::kHost, "65536"},
    {"CONVERT=99999,5", Flaw::kOutOfRange, Field::kLocal, "99999"},
    {"CONVERT=5,1" + std::string(30, '0'), Flaw::kOutOfRange, Field::kHost,
     "1" + std::string(30, '0')},
    {"CONVERT=-1,101", Flaw::kOutOfRange, Field::kLocal, "-1"},
    {"CONVERT=5", Flaw::kNoHostField},
    // The comment begins at the first ";": what follows it is no host field.
    {"CONVERT=5;1,2", Flaw::kNoHostField},
    {"CONVERT=5,105,7", Flaw::kThirdField},
    {"CONVERT 5=105", Flaw::kTextBeforeEquals},
    {"CONVERT_A=1,2", Flaw::kTextBeforeEquals},
    {"CONVERTX=", Flaw::kWordRunsOn},
    {"CONVERTED=1,2", Flaw::kWordRunsOn},
    {"CONVERT2=1,2", Flaw::kWordRunsOn},
    // The word runs on before anything else is judged.
    {"CONVERTX 5", Flaw::kWordRunsOn},
};

TEST(ConvertLine, SaysWhatIsWrongWithALineThatIsNotWellFormed) {
  for (const FlawCase& c : kMalformed) {
    SCOPED_TRACE(c.line);
    const ConvertLine parsed = parse_convert_line(c.line);
    EXPECT_FALSE(parsed.well_formed());
    EXPECT_EQ(parsed.flaw, c.flaw);
    EXPECT_EQ(parsed.field, c.field);
    EXPECT_EQ(c.line.substr(parsed.field_begin, parsed.field_size), c.field_text);
    if (c.field != Field::kNone && c.field_text.empty()) {
      // An empty field is pointed at where it stands, after its "=" or ",".
      EXPECT_GT(parsed.field_begin, c.line.find('='));
    }
  }
}

// Some malformed lines still make the row of a pair; they stay malformed all the same.
TEST(ConvertLine, AMalformedLineIsReadByPositionAllTheSame) {
  EXPECT_EQ(parse_convert_line("CONVERT=5,105,7").pairing, (Pairing{5, 105}));
  EXPECT_EQ(parse_convert_line("CONVERT=+5,105").pairing, (Pairing{5, 105}));
  EXPECT_EQ(parse_convert_line("CONVERT=6 106").pairing, (Pairing{6106, std::nullopt}));
  EXPECT_EQ(parse_convert_line("CONVERT=,109").pairing, (Pairing{0, 109}));
}

// Every well-formed form of examples/RNET.CFG, of the tests and fixtures, and the blanks the
// form allows.
TEST(ConvertLine, AWellFormedLineIsThePairOfItsTwoNumbers) {
  const ParseCase cases[] = {
      {"CONVERT=1,101;Sysops", 1, 101},
      {"CONVERT=2,102", 2, 102},
      {"CONVERT = 3 , 103 ; amateur radio", 3, 103},
      {"CONVERT=6,106 ; swap shop", 6, 106},
      {"CONVERT=12,112 ; neither side carries these yet", 12, 112},
      {"CONVERT=2, 102 ;chat", 2, 102},
      {"CONVERT = 2 , 102 ; chat", 2, 102},
      {"CONVERT\t=\t5\t,\t105\t", 5, 105},
      {"CONVERT=0,65535", 0, 65535},
      {"CONVERT=65535,0;", 65535, 0},
      {"CONVERT=007,0105", 7, 105},
      {"CONVERT=" + std::string(40, '0') + "5,105", 5, 105},
      {"CONVERT=5,105;a=b,c;d", 5, 105},
      {"CONVERT=2001,2001", 2001, 2001},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.line);
    const ConvertLine parsed = parse_convert_line(c.line);
    EXPECT_TRUE(parsed.well_formed());
    EXPECT_EQ(parsed.field, Field::kNone);
    EXPECT_EQ(parsed.pairing, (Pairing{c.local, c.host}));
  }
}

}  // namespace
}  // namespace zambro
