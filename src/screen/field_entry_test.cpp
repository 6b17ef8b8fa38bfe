#include "screen/field_entry.h"

#include <gtest/gtest.h>

#include "screen/broken.h"
#include "screen/input_ended.h"
#include "testing/recording_display.h"
#include "testing/scripted_keys.h"

namespace zambro {
namespace {

class FieldEntryTest : public testing::Test {
 protected:
  FieldEntryTest() {
    screen_.set_colour(15, 0);
    screen_.locate(9, 25);
  }

  std::string cells(int row, int first, int last) const {
    std::string text;
    for (int column = first; column <= last; ++column)
      text += static_cast<char>(grid_.at(row, column).character);
    return text;
  }

  CellGrid grid_;
  RecordingDisplay display_;
  TextScreen screen_{grid_, display_};
};

struct ValueCase {
  const char* name;
  const char* script;
  std::string_view value;
};
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

const ValueCase kValueCases[] = {
    {"EmptyLine", "{Enter}", ""},
    {"Blanks", "   {Enter}", ""},
    {"TwoQuotes", "\"\"{Enter}", ""},
    {"LoneQuote", "\"{Enter}", ""},
    {"BlanksDropped", "  c:\\x.dat  {Enter}", "c:\\x.dat"},
    {"QuotedCommaAccepted", "\"a, b\"{Enter}", "a, b"},
    {"RightAtEndBlankDropped", "ab{Right}{Enter}", "ab"},
    {"EndOfInputAfterKeysEnters", "ab{Home}", "ab"},
    {"EndOfInputAfterNoFunctionKey", "{Up}", ""},
};

class FieldValueTest : public FieldEntryTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(FieldValueTest, ReturnsTheItem) {
  ScriptedKeys script(keys(GetParam().script));
  EXPECT_EQ(read_field(screen_, script, ""), GetParam().value);
  EXPECT_TRUE(script.refusals().empty());
  EXPECT_EQ(screen_.print_row(), 10);
  EXPECT_EQ(screen_.print_column(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, FieldValueTest, testing::ValuesIn(kValueCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FieldEntryTest, UnquotedCommaAsksAgainBelow) {
  ScriptedKeys script(keys("a,b{Enter}ok{Enter}"));
  EXPECT_EQ(read_field(screen_, script, ""), "ok");
  EXPECT_EQ(cells(9, 25, 28), "a,b ");
  EXPECT_EQ(cells(11, 1, 16), "Redo from start ");
  EXPECT_EQ(cells(12, 1, 3), "ok ");
  EXPECT_EQ(screen_.print_row(), 13);
  EXPECT_EQ(screen_.print_column(), 1);
}

// The key source hears of every refused line and why, in order, each before its retyping.
TEST_F(FieldEntryTest, EveryRefusalAsksAgain) {
  ScriptedKeys script(keys("\"a\"b{Enter},{Enter}x{Enter}"));
  EXPECT_EQ(read_field(screen_, script, ""), "x");
  EXPECT_EQ(script.refusals(),
            (std::vector<ItemRefusal>{ItemRefusal::kTextAfterQuote, ItemRefusal::kUnquotedComma}));
  EXPECT_EQ(cells(11, 1, 15), "Redo from start");
  EXPECT_EQ(cells(12, 1, 2), ", ");
  EXPECT_EQ(cells(14, 1, 15), "Redo from start");
  EXPECT_EQ(cells(15, 1, 2), "x ");
}

TEST_F(FieldEntryTest, PromptPrecedesEntry) {
  ScriptedKeys script(keys("v{Enter}"));
  EXPECT_EQ(read_field(screen_, script, "Path? "), "v");
  EXPECT_EQ(cells(9, 25, 31), "Path? v");
}

TEST_F(FieldEntryTest, BreakMarksTypedTextAndThrows) {
  ScriptedKeys script(keys("c:\\x{Break}"));
  EXPECT_THROW(read_field(screen_, script, ""), Broken);
  EXPECT_EQ(cells(9, 25, 35), "c:\\x*Break*");
  EXPECT_EQ(script.discard_count(), 1);
}

TEST_F(FieldEntryTest, EndOfInputBeforeAnyKeyEndsRun) {
  ScriptedKeys script({});
  EXPECT_THROW(read_field(screen_, script, ""), InputEnded);
  EXPECT_FALSE(display_.cursor.visible);
}

TEST_F(FieldEntryTest, EndOfInputOnRetriedEntryEndsRun) {
  ScriptedKeys script(keys("a,b{Enter}"));
  EXPECT_THROW(read_field(screen_, script, ""), InputEnded);
  EXPECT_EQ(script.refusals(), std::vector<ItemRefusal>{ItemRefusal::kUnquotedComma});
}

}  // namespace
}  // namespace zambro
