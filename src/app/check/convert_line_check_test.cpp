#include "app/check/convert_line_check.h"

#include <gtest/gtest.h>

#include <string>

#include "app/run/conversion_line.h"

namespace zambro {
namespace {

using Kind = ConvertLineKind;
using Flaw = ConvertLineFlaw;
using Field = ConvertField;

struct LineCase {
  std::string_view line;
  Kind kind;
  Flaw flaw = Flaw::kNone;
  Field field = Field::kNone;
  std::string_view field_text = "";  // the flawed field as the verdict points at it
};

struct PairingCase {
  std::string_view line;
  ConferenceNumber local;
  ConferenceNumber host;
};

const LineCase kNotWellFormed[] = {
    // The forms a sysop has been caught by, each with its one reason.
    {"CONVERT 5,105", Kind::kMalformed, Flaw::kNoEquals},
    {"CONVERT", Kind::kMalformed, Flaw::kNoEquals},
    {"CONVERT=abc,101", Kind::kMalformed, Flaw::kNotPlain, Field::kLocal, "abc"},
    {"CONVERT=,109", Kind::kMalformed, Flaw::kEmptyField, Field::kLocal, ""},
    {"CONVERT=", Kind::kMalformed, Flaw::kEmptyField, Field::kLocal, ""},
    {"CONVERT=5,", Kind::kMalformed, Flaw::kEmptyField, Field::kHost, ""},
    {"CONVERT=5, ;x", Kind::kMalformed, Flaw::kEmptyField, Field::kHost, ""},
    {"CONVERT=6 106", Kind::kMalformed, Flaw::kNotPlain, Field::kLocal, "6 106"},
    {"CONVERT= 6 106 ,7", Kind::kMalformed, Flaw::kNotPlain, Field::kLocal, "6 106"},
    {"CONVERT=1.5,101", Kind::kMalformed, Flaw::kNotPlain, Field::kLocal, "1.5"},
    {"CONVERT=5,1e2", Kind::kMalformed, Flaw::kNotPlain, Field::kHost, "1e2"},
    {"CONVERT=&H10,101", Kind::kMalformed, Flaw::kNotPlain, Field::kLocal, "&H10"},
    {"CONVERT=5%,105", Kind::kMalformed, Flaw::kNotPlain, Field::kLocal, "5%"},
    {"CONVERT=5,105!", Kind::kMalformed, Flaw::kNotPlain, Field::kHost, "105!"},
    {"CONVERT=5#,105", Kind::kMalformed, Flaw::kNotPlain, Field::kLocal, "5#"},
    {"CONVERT=+5,105", Kind::kMalformed, Flaw::kNotPlain, Field::kLocal, "+5"},
    {"CONVERT=5,105 junk", Kind::kMalformed, Flaw::kNotPlain, Field::kHost, "105 junk"},
    {"CONVERT=5,65536", Kind::kMalformed, Flaw::kOutOfRange, Field::kHost, "65536"},
    {"CONVERT=-1,101", Kind::kMalformed, Flaw::kOutOfRange, Field::kLocal, "-1"},
    {"CONVERT=5", Kind::kMalformed, Flaw::kNoHostField},
    // The comment begins at the first ";": what follows it is no host field.
    {"CONVERT=5;1,2", Kind::kMalformed, Flaw::kNoHostField},
    {"CONVERT=5,105,7", Kind::kMalformed, Flaw::kThirdField},
    {"CONVERT 5=105", Kind::kMalformed, Flaw::kTextBeforeEquals},
    {"CONVERT_A=1,2", Kind::kMalformed, Flaw::kTextBeforeEquals},
    {"CONVERTX=", Kind::kMalformed, Flaw::kWordRunsOn},
    {"CONVERTED=1,2", Kind::kMalformed, Flaw::kWordRunsOn},
    {"CONVERT2=1,2", Kind::kMalformed, Flaw::kWordRunsOn},
    // The word runs on before anything else is judged.
    {"CONVERTX 5", Kind::kMalformed, Flaw::kWordRunsOn},
    // Would be CONVERT lines but for case or leading blanks; the report skips them.
    {"convert=5,105", Kind::kNearMiss},
    {"Convert=5,105", Kind::kNearMiss},
    {" CONVERT=5,105", Kind::kNearMiss},
    {"\t CONVERT=5,105", Kind::kNearMiss},
    {"  convert", Kind::kNearMiss},
    {"convert 5,105", Kind::kNearMiss},
    // No pairing line at all.
    {"", Kind::kOther},
    {"NODE=HARBOUR", Kind::kOther},
    {"; CONVERT=10,110 retired when the weather feed stopped", Kind::kOther},
    {"CONVER=1,2", Kind::kOther},
    {"converter=5,105", Kind::kOther},
    {" Convert2=5,105", Kind::kOther},
};

// Every well-formed form of examples/RNET.CFG, of the tests and fixtures, and the blanks the
// form allows.
const PairingCase kWellFormed[] = {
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
    {"CONVERT=5,105;a=b,c;d", 5, 105},
    {"CONVERT=2001,2001", 2001, 2001},
};

TEST(ConvertLineCheck, SaysWhatIsWrongWithALineThatIsNoPairing) {
  for (const LineCase& c : kNotWellFormed) {
    SCOPED_TRACE(std::string(c.line));
    const ConvertLineVerdict verdict = check_convert_line(c.line);
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(verdict.flaw, c.flaw);
    EXPECT_EQ(verdict.field, c.field);
    EXPECT_EQ(c.line.substr(verdict.field_begin, verdict.field_size), c.field_text);
    if (c.field != Field::kNone && c.field_text.empty()) {
      // An empty field is pointed at where it stands, after its "=" or ",".
      EXPECT_GT(verdict.field_begin, c.line.find('='));
    }
  }
}

TEST(ConvertLineCheck, AWellFormedLineIsThePairTheReportReads) {
  for (const PairingCase& c : kWellFormed) {
    SCOPED_TRACE(std::string(c.line));
    const ConvertLineVerdict verdict = check_convert_line(c.line);
    EXPECT_EQ(verdict.kind, Kind::kWellFormed);
    EXPECT_EQ(verdict.flaw, Flaw::kNone);
    EXPECT_EQ(verdict.local, c.local);
    EXPECT_EQ(verdict.host, c.host);
    EXPECT_EQ(parse_conversion_line(c.line), (ConversionPair{c.local, c.host}));
  }
}

// Every row of the report is judged, well-formed or malformed, and no other line is: the
// check's findings and the report's rows are the same lines.
TEST(ConvertLineCheck, JudgesExactlyTheLinesTheReportTakesAsRows) {
  for (const LineCase& c : kNotWellFormed) {
    SCOPED_TRACE(std::string(c.line));
    EXPECT_EQ(c.kind == Kind::kMalformed, is_conversion_line(c.line));
  }
  for (const PairingCase& c : kWellFormed) EXPECT_TRUE(is_conversion_line(c.line)) << c.line;
}

TEST(ConvertLineCheck, FlawTextQuotesTheFieldItBlames) {
  struct TextCase {
    std::string_view line;
    std::string_view text;
  };
  const TextCase cases[] = {
      {"CONVERT= 1.5 ,101", "the local field \"1.5\" is not a plain whole number"},
      {"CONVERT=5,\t70000 ;x", "the host field \"70000\" is outside 0 to 65,535"},
      {"CONVERT=,109", "the local field is empty"},
      {"CONVERT 5,105", "no \"=\" after CONVERT"},
      {"CONVERTX=", "a letter or digit follows the word CONVERT"},
      {"CONVERT=5", "no \",\" and host field after the local field"},
      {"CONVERT=5,105,7", "a \",\" after the host field"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(flaw_text(check_convert_line(c.line), c.line), c.text) << c.line;
  }
  // A field as long as a line is quoted whole.
  const std::string long_field = "CONVERT=" + std::string(32000, 'x') + ",1";
  EXPECT_EQ(flaw_text(check_convert_line(long_field), long_field).size(),
            std::string("the local field \"\" is not a plain whole number").size() + 32000);
}

}  // namespace
}  // namespace zambro
