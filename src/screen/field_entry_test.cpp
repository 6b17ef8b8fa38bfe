/*
 * Drives field entry with scripted keystrokes and checks the value, the cells, the print position
 * and the exceptions that result. Most cases share a fixture holding a grid, a recording display
 * and a screen; a script is turned into keys, the entry runs, and the grid is then read back cell
 * by cell. One parameterised group covers how a typed line becomes a value. Another runs typing
 * and direct entry on two separate screens and requires the same outcome from both.
 */
#include "screen/field_entry.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/broken.h"
#include "screen/input_ended.h"
#include "testing/recording_display.h"
#include "testing/scripted_keys.h"

namespace zambro {
namespace {

// The value typed, as most cases look at nothing else.
std::string read_field(TextScreen& screen, KeySource& keys, std::string_view prompt) {
  return enter_field(screen, keys, prompt).value;
}

class FieldEntryTest : public testing::Test {
 protected:
  FieldEntryTest() {
    // The row and column numbers expected below count from this start: the entry's first cell is
    // row 9, column 25.
    screen_.set_colour(15, 0);
    screen_.locate(9, 25);
  }

  // Both ends are included and columns count from 1, so cells(9, 25, 28) gives four characters.
  std::string cells(int row, int first, int last) const {
    std::string text;
    for (int column = first; column <= last; ++column)
      text += static_cast<char>(grid_.at(row, column).character);
    return text;
  }

  // The grid and the display stand before the screen because members are initialised in
  // declaration order and the screen is built from both.
  CellGrid grid_;
  RecordingDisplay display_;
  TextScreen screen_{grid_, display_};
};

struct ValueCase {
  const char* name;
  const char* script;
  std::string_view value;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

// The last two scripts have no Enter. Once a key has been read, the end of input counts as Enter,
// and even {Up}, which types nothing, is such a key.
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

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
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

// Enter moves from row 9 to row 10, the message stands on row 11, the retry on row 12, and its
// Enter ends on row 13.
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
  // Each refused line moves the entry three rows down, from 9 to 12 to 15, with the message on the
  // row just above the retry.
  ScriptedKeys script(keys("\"a\"b{Enter},{Enter}x{Enter}"));
  EXPECT_EQ(read_field(screen_, script, ""), "x");
  EXPECT_EQ(script.refusals(),
            (std::vector<ItemRefusal>{ItemRefusal::kTextAfterQuote, ItemRefusal::kUnquotedComma}));
  EXPECT_EQ(cells(11, 1, 15), "Redo from start");
  EXPECT_EQ(cells(12, 1, 2), ", ");
  EXPECT_EQ(cells(14, 1, 15), "Redo from start");
  EXPECT_EQ(cells(15, 1, 2), "x ");
}

// Every typed cell holds what was typed there, where the screen holds it after the scrolls.
TEST_F(FieldEntryTest, TypedCellsFollowTheTypingAndTheScrolls) {
  screen_.locate(23, 25);
  ScriptedKeys script(keys("a,b{Enter}ok{Enter}"));
  const FieldEntry entry = enter_field(screen_, script, "");
  EXPECT_EQ(entry.value, "ok");
  ASSERT_EQ(screen_.scroll_count(), 3);
  // Three scrolls lift the first line from row 23 to row 20. The refused line's three cells stay
  // in the list at their new row, followed by the two of "ok"; the message's cells on row 22 are
  // left out.
  const std::vector<CellPosition> expected = {{20, 25}, {20, 26}, {20, 27}, {23, 1}, {23, 2}};
  EXPECT_EQ(entry.typed_cells.cells(), expected);
  EXPECT_EQ(cells(20, 25, 27), "a,b");
  EXPECT_EQ(cells(22, 1, 15), "Redo from start");
  EXPECT_EQ(cells(23, 1, 2), "ok");
}

// A value entered as typed leaves the screen, the print position and the typed cells exactly as
// typing it and Enter would.
struct AsTypedCase {
  const char* name;
  int row;
  int column;
  std::string value;
};
void PrintTo(const AsTypedCase& c, std::ostream* os) {
  *os << c.name;
}

class EnteredAsTyped : public testing::TestWithParam<AsTypedCase> {};

TEST_P(EnteredAsTyped, LooksAsTyped) {
  const AsTypedCase& c = GetParam();
  CellGrid typed_grid, given_grid;
  RecordingDisplay typed_display, given_display;
  TextScreen typed_screen(typed_grid, typed_display), given_screen(given_grid, given_display);
  std::vector<Key> script = typed(c.value);
  script.push_back(Key{KeyKind::kEnter});
  ScriptedKeys keys_typed(script);
  for (TextScreen* screen : {&typed_screen, &given_screen}) {
    screen->set_colour(15, 0);
    screen->locate(c.row, c.column);
  }
  const FieldEntry by_typing = enter_field(typed_screen, keys_typed, "");
  const FieldEntry as_typed = enter_as_typed(given_screen, "", c.value);
  // Typing parses the line and direct entry does not, so a case's value must parse to itself: no
  // commas, quotes or outer blanks.
  EXPECT_EQ(as_typed.value, by_typing.value);
  EXPECT_EQ(as_typed.typed_cells.cells(), by_typing.typed_cells.cells());
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    for (int column = 1; column <= CellGrid::kColumns; ++column) {
      ASSERT_EQ(given_grid.at(row, column), typed_grid.at(row, column)) << row << "," << column;
    }
  }
  EXPECT_EQ(given_screen.print_row(), typed_screen.print_row());
  EXPECT_EQ(given_screen.print_column(), typed_screen.print_column());
  EXPECT_EQ(given_screen.scroll_count(), typed_screen.scroll_count());
  EXPECT_EQ(given_display.cursor.visible, typed_display.cursor.visible);
}

// From column 25, 56 characters end exactly in column 80, so the cursor belongs on the next row.
// In the scrolling case 60 characters put four past the end of row 24.
INSTANTIATE_TEST_SUITE_P(
    Values, EnteredAsTyped,
    testing::Values(AsTypedCase{"Short", 9, 25, "LOCAL.DAT"}, AsTypedCase{"Empty", 9, 25, ""},
                    AsTypedCase{"UpToColumn80", 9, 25, std::string(56, 'a')},
                    AsTypedCase{"Longest", 11, 25, std::string(255, 'b')},
                    AsTypedCase{"ScrollsTheWindow", 24, 25, std::string(60, 'c')},
                    AsTypedCase{"HighGlyphs", 9, 25, "\x81\xb3?"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(FieldEntryTest, EnteredAsTypedKeepsQuotesCommasAndBlanks) {
  const std::string value = " \"a, b\" ";
  EXPECT_EQ(enter_as_typed(screen_, "", value).value, value);
  // The value's eight characters fill columns 25 to 32; column 33 shows that nothing was written
  // after them.
  EXPECT_EQ(cells(9, 25, 33), value + " ");
}

TEST_F(FieldEntryTest, PromptPrecedesEntry) {
  ScriptedKeys script(keys("v{Enter}"));
  EXPECT_EQ(read_field(screen_, script, "Path? "), "v");
  EXPECT_EQ(cells(9, 25, 31), "Path? v");
}

TEST_F(FieldEntryTest, BreakMarksTypedTextAndThrows) {
  ScriptedKeys script(keys("c:\\x{Break}"));
  EXPECT_THROW(read_field(screen_, script, ""), Broken);
  // The four typed characters take columns 25 to 28, and the mark follows from column 29, where
  // the cursor stood.
  EXPECT_EQ(cells(9, 25, 35), "c:\\x*Break*");
  EXPECT_EQ(script.discard_count(), 1);
}

TEST_F(FieldEntryTest, EndOfInputBeforeAnyKeyEndsRun) {
  ScriptedKeys script({});
  EXPECT_THROW(read_field(screen_, script, ""), InputEnded);
  // The editor shows the cursor before it waits for a key, so it has to hide it again before
  // throwing.
  EXPECT_FALSE(display_.cursor.visible);
}

// Keys of the refused line do not count for the retry: input ending there throws instead of
// entering an empty line, and the refusal has been reported by then.
TEST_F(FieldEntryTest, EndOfInputOnRetriedEntryEndsRun) {
  ScriptedKeys script(keys("a,b{Enter}"));
  EXPECT_THROW(read_field(screen_, script, ""), InputEnded);
  EXPECT_EQ(script.refusals(), std::vector<ItemRefusal>{ItemRefusal::kUnquotedComma});
}

}  // namespace
}  // namespace zambro
