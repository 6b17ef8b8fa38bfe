/*
 * Feeds typed lines to parse_string_item and compares the outcome with a table. A row whose value
 * is nullopt expects a refusal, and its reason is then checked through refusal_of. The table is
 * the suite's parameter list, so a new row is a new test.
 */
#include "screen/string_item.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

struct ItemCase {
  const char* name;
  std::string_view line;
  std::optional<std::string> value;                   // nullopt: the line is refused
  ItemRefusal refusal = ItemRefusal::kUnquotedComma;  // why, for a refused line
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ItemCase& c, std::ostream* os) {
  *os << c.name;
}

// A refused row that names no reason expects kUnquotedComma, the member's default. A comma after a
// closing quote still counts as kTextAfterQuote, because refusal_of looks at the first character
// after the blanks.
const ItemCase kItemCases[] = {
    {"EmptyLine", "", ""},
    {"OnlyBlanks", " \t\n  ", ""},
    {"TwoQuotes", "\"\"", ""},
    {"LoneQuote", "\"", ""},
    {"LoneQuoteAfterBlanks", "  \"", ""},
    {"BarePath", "C:\\control\\control.dat", "C:\\control\\control.dat"},
    {"LowerCaseKept", "c:\\Control\\zek.cfg", "c:\\Control\\zek.cfg"},
    {"LeadingBlanksDropped", " \t\n x", "x"},
    {"TrailingSpacesDropped", "x   ", "x"},
    {"TrailingTabKept", "x \t", "x \t"},
    {"InnerBlanksKept", "a b\tc", "a b\tc"},
    {"QuoteInsideBareValueKept", "ab\"c", "ab\"c"},
    {"BareComma", "a,b", std::nullopt},
    {"TrailingBareComma", "a,", std::nullopt},
    {"LeadingBareComma", ",a", std::nullopt},
    {"CommaBeforeQuote", "a,\"b\"", std::nullopt},
    {"CommaAfterBlanksBeforeQuote", "  ,\"b\"", std::nullopt},
    {"CommaInsideQuotes", "\"a,b\"", "a,b"},
    {"BlanksInsideQuotesKept", "  \" a b \"  ", " a b "},
    {"BlanksAfterClosingQuote", "\"x\" \t\n", "x"},
    {"UnclosedQuoteRunsToEnd", "\"a, b ", "a, b "},
    {"TextAfterClosingQuote", "\"a\"b", std::nullopt, ItemRefusal::kTextAfterQuote},
    {"CommaAfterClosingQuote", "\"a\",", std::nullopt, ItemRefusal::kTextAfterQuote},
    {"TextAfterQuoteAfterBlanks", " \t\"a\" b", std::nullopt, ItemRefusal::kTextAfterQuote},
    {"SecondQuotedItem", "\"a\" \"b\"", std::nullopt, ItemRefusal::kTextAfterQuote},
    {"HighCharactersKept", "\x80\xfe\xff", "\x80\xfe\xff"},
};

class StringItemTest : public testing::TestWithParam<ItemCase> {};

TEST_P(StringItemTest, ParsesOneItemOrRefuses) {
  EXPECT_EQ(parse_string_item(GetParam().line), GetParam().value);
  // refusal_of requires a refused line, so rows with a value skip it.
  if (!GetParam().value) {
    EXPECT_EQ(refusal_of(GetParam().line), GetParam().refusal);
  }
}

// The row names become test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Lines, StringItemTest, testing::ValuesIn(kItemCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zambro
