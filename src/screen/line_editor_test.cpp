/*
 * Runs edit_line() with scripted keys on a real TextScreen and compares what lands in the grid,
 * the print position, the cursor, the beeps and the scrolls. Cases mostly go through edit_at(),
 * which places the print position, hands a fresh key source to the editor and keeps that source so
 * the test can look at what it noted. Many scripts have no {Enter}: the keys then run out after at
 * least one key, which the editor takes as Enter. The last wait noted is then the one after the
 * final scripted key.
 */
#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/broken.h"
#include "testing/recording_display.h"
#include "testing/scripted_keys.h"

namespace zambro {
namespace {

constexpr std::uint8_t kWhiteOnBlack = 0x0F;

// Plays a script and notes, at every key read, the cursor the display was last given and
// whether the screen was presented since the key before.
class WatchedKeys : public ScriptedKeys {
 public:
  WatchedKeys(const RecordingDisplay& display, std::vector<Key> script)
      : ScriptedKeys(std::move(script)), display_(display) {}

  // Notes the display before handing out the key, so entry i shows the effect of the i keys before
  // it and entry 0 shows the field still empty.
  Key read_key() override {
    cursors.push_back(display_.cursor);
    presented.push_back(display_.presents > presents_seen_);
    presents_seen_ = display_.presents;
    return ScriptedKeys::read_key();
  }

  std::vector<Cursor> cursors;
  std::vector<bool> presented;

 private:
  const RecordingDisplay& display_;
  int presents_seen_ = 0;
};

class LineEditorTest : public testing::Test {
 protected:
  // Colour 15 on 0 gives the attribute kWhiteOnBlack, which differs from the 0x07 of fill_row(),
  // so cells the editor wrote can be told from the background.
  LineEditorTest() { screen_.set_colour(15, 0); }

  std::string edit_at(int row, int column, std::string_view script) {
    screen_.locate(row, column);
    // Replaces the source of an earlier call, so watched() and last_wait_cursor() speak of the
    // latest edit only.
    keys_ = std::make_unique<WatchedKeys>(display_, keys(script));
    return edit_line(screen_, *keys_);
  }
  const WatchedKeys& watched() const { return *keys_; }
  // The cursor shown while the editor waited for its last key.
  const Cursor& last_wait_cursor() const { return keys_->cursors.back(); }

  std::string cells(int row, int first, int last) const {
    std::string text;
    for (int column = first; column <= last; ++column)
      text += static_cast<char>(grid_.at(row, column).character);
    return text;
  }
  void fill_row(int row, char character) {
    // Goes straight to the grid, leaving the screen's print position and scroll count as they
    // were.
    grid_.fill_row(row, Cell{static_cast<std::uint8_t>(character), 0x07});
  }

  CellGrid grid_;
  RecordingDisplay display_;
  // Holds on to the grid and the display, so it is declared after both.
  TextScreen screen_{grid_, display_};

 private:
  std::unique_ptr<WatchedKeys> keys_;
};

struct EchoCase {
  const char* name;
  const char* script;
  // Trailing '#' cells prove that the editor wrote no further than it had to: deleting two of
  // "abcdef" blanks two cells and leaves the seventh alone.
  std::string_view cells;  // row 9 from column 25, over a row of '#'
};
void PrintTo(const EchoCase& c, std::ostream* os) {
  *os << c.name;
}

const EchoCase kEchoCases[] = {
    {"Typed", "abc", "abc###"},
    {"Overwritten", "abc{Home}x", "xbc###"},
    {"Inserted", "abc{Home}{Ins}x", "xabc##"},
    {"DeletedBlanksFreedCell", "abcdef{Home}{Del}{Del}", "cdef  #"},
    {"BackspaceBlanksFreedCell", "abc{Backspace}{Backspace}", "a  ###"},
    {"CtrlEndBlanksTail", "abcdef{Left}{Left}{Left}{CtrlEnd}", "abc   #"},
    {"EscBlanksAll", "abc{Esc}", "   ###"},
    {"RetypedAfterEsc", "abcd{Esc}xy", "xy  ##"},
    {"TabBlanks", "ab{Tab}c", "ab      c#"},
    {"GlyphOfCodeAbove127", "\x7f\xb3", "\x7f\xb3####"},
};

class LineEditorEchoTest : public LineEditorTest, public testing::WithParamInterface<EchoCase> {};

TEST_P(LineEditorEchoTest, EchoesEveryChange) {
  fill_row(9, '#');
  edit_at(9, 25, GetParam().script);
  const std::string_view expected = GetParam().cells;
  EXPECT_EQ(cells(9, 25, 24 + static_cast<int>(expected.size())), expected);
  EXPECT_EQ(cells(9, 1, 24), std::string(24, '#'));
  for (int column = 25; column < 25 + static_cast<int>(expected.size()); ++column) {
    // A '#' is background and keeps its old attribute; blanks over freed cells must carry the
    // screen's colour like typed text.
    if (expected[static_cast<std::size_t>(column - 25)] != '#') {
      EXPECT_EQ(grid_.at(9, column).attribute, kWhiteOnBlack);
    }
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, LineEditorEchoTest, testing::ValuesIn(kEchoCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LineEditorTest, EnterReturnsTextAndLeavesPrintPositionOnCursorCell) {
  EXPECT_EQ(edit_at(9, 25, "abcdef{Home}{Right}{Right}{Enter}"), "abcdef");
  EXPECT_EQ(screen_.print_row(), 9);
  // Home and two Rights put the cursor on index 2, hence column 25 + 2, although the text ends at
  // column 31.
  EXPECT_EQ(screen_.print_column(), 27);
  EXPECT_EQ(cells(9, 25, 31), "abcdef ");
  EXPECT_FALSE(display_.cursor.visible);
}

TEST_F(LineEditorTest, EnterAtEndLeavesPrintPositionAfterText) {
  EXPECT_EQ(edit_at(9, 25, "ab{Enter}"), "ab");
  EXPECT_EQ(screen_.print_column(), 27);
}

TEST_F(LineEditorTest, CursorFollowsIndexInItsShapeAndIsPresentedBeforeEachKey) {
  edit_at(9, 25, "ab{Left}{Ins}x{Home}{Enter}");
  struct Seen {
    int column;
    CursorShape shape;
  };
  const Seen expected[] = {
      {25, CursorShape::kUnderline}, {26, CursorShape::kUnderline}, {27, CursorShape::kUnderline},
      {26, CursorShape::kUnderline}, {26, CursorShape::kBlock},     {27, CursorShape::kBlock},
      {25, CursorShape::kUnderline},
  };
  ASSERT_EQ(watched().cursors.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(watched().cursors[i].visible);
    EXPECT_EQ(watched().cursors[i].row, 9);
    EXPECT_EQ(watched().cursors[i].column, expected[i].column);
    EXPECT_EQ(watched().cursors[i].shape, expected[i].shape);
    EXPECT_TRUE(watched().presented[i]);
  }
}

TEST_F(LineEditorTest, RefusalsAndKeysWithoutFunctionBeepOnTheScreen) {
  // The entry line takes 255 characters, so the x is one too many.
  edit_at(9, 25, std::string(255, 'a') + "x{Up}{F1}{Enter}");
  EXPECT_EQ(display_.beeps, 2);
}

TEST_F(LineEditorTest, TypingIntoColumn80MovesCursorToNextRow) {
  // Columns 25 to 80 are 56 cells, so the cursor after them belongs in column 1 of the next row.
  const std::string first_row(56, 'a');
  edit_at(9, 25, first_row);
  EXPECT_EQ(cells(9, 25, 80), first_row);
  EXPECT_EQ(last_wait_cursor().row, 10);
  EXPECT_EQ(last_wait_cursor().column, 1);

  edit_at(9, 25, first_row + "bc");
  EXPECT_EQ(cells(10, 1, 3), "bc ");
  EXPECT_EQ(last_wait_cursor().row, 10);
  EXPECT_EQ(last_wait_cursor().column, 3);
}

TEST_F(LineEditorTest, FieldStartingOnFullRowBeginsOnNextRow) {
  screen_.locate(9, 1);
  screen_.print_item(std::string(80, '-'));
  // Not edit_at(), whose locate() would undo the full-row state that the 80 dashes leave.
  WatchedKeys keys_typed(display_, keys("ab{Home}"));
  edit_line(screen_, keys_typed);
  EXPECT_EQ(cells(10, 1, 2), "ab");
  EXPECT_EQ(cells(9, 79, 80), "--");
  EXPECT_EQ(keys_typed.cursors.front().row, 10);
  EXPECT_EQ(keys_typed.cursors.front().column, 1);
}

TEST_F(LineEditorTest, FieldOnBottomRowScrollsWindowAndMovesUpWithIt) {
  fill_row(25, '=');
  // 56 characters fill row 24 from column 25; the cursor past them scrolls the window.
  edit_at(24, 25, std::string(56, 'a') + "z{Home}");
  EXPECT_EQ(screen_.scroll_count(), 1);
  EXPECT_EQ(cells(23, 25, 80), std::string(56, 'a'));
  EXPECT_EQ(cells(24, 1, 2), "z ");
  EXPECT_EQ(cells(25, 1, 80), std::string(80, '='));
  EXPECT_EQ(last_wait_cursor().row, 23);
  EXPECT_EQ(last_wait_cursor().column, 25);
  EXPECT_EQ(screen_.print_row(), 23);
  EXPECT_EQ(screen_.print_column(), 25);
}

TEST_F(LineEditorTest, InsertionPushingTextOffBottomRowScrolls) {
  // 81 insertions before 56 typed characters make 137: rows of 56, 80 and 1 from column 25.
  edit_at(24, 25, std::string(56, 'a') + "{Home}{Ins}" + std::string(81, 'b') + "{Left}");
  // The first scroll comes when the cursor passes the 56th a, the second when the 81st b pushes
  // the last a beyond row 24. The field then starts on row 22.
  EXPECT_EQ(screen_.scroll_count(), 2);
  EXPECT_EQ(cells(22, 25, 80), std::string(56, 'b'));
  EXPECT_EQ(cells(23, 1, 80), std::string(25, 'b') + std::string(55, 'a'));
  EXPECT_EQ(cells(24, 1, 2), "a ");
  EXPECT_EQ(last_wait_cursor().row, 23);
  EXPECT_EQ(last_wait_cursor().column, 25);
}

TEST_F(LineEditorTest, FieldLongerThanWindowKeepsEchoInsideIt) {
  fill_row(19, '#');
  fill_row(22, '#');
  screen_.set_print_window(20, 21);
  std::string text;
  for (int i = 0; i < 200; ++i) text += static_cast<char>('A' + i % 26);
  // 200 characters from column 1 take rows 19 to 21 after two scrolls; row 19 is not the
  // window's, so the first 80 characters are gone.
  edit_at(21, 1, text + "{Home}{Del}{Enter}");
  // Rewriting only the visible part scrolls nothing more.
  EXPECT_EQ(screen_.scroll_count(), 2);
  EXPECT_EQ(cells(19, 1, 80), std::string(80, '#'));
  // Home leads to an index above the window, so the cursor waits at row 20, column 1. Del still
  // removes index 0, and every visible character moves one cell left: row 20 starts with old index
  // 81 instead of 80, and row 21 ends in one freed blank.
  EXPECT_EQ(cells(20, 1, 80), text.substr(81, 80));
  EXPECT_EQ(cells(21, 1, 40), text.substr(161, 39) + " ");
  EXPECT_EQ(cells(22, 1, 80), std::string(80, '#'));
  EXPECT_EQ(last_wait_cursor().row, 20);
  EXPECT_EQ(last_wait_cursor().column, 1);
}

TEST_F(LineEditorTest, BreakWritesMarkAfterTextAndThrows) {
  screen_.locate(9, 25);
  ScriptedKeys script(keys("path{Home}{Break}more"));
  EXPECT_THROW(edit_line(screen_, script), Broken);
  // The mark goes where the entry line's cursor stands, so finding it after "path" despite Home
  // shows that the break moved the cursor to the end.
  EXPECT_EQ(cells(9, 25, 36), "path*Break* ");
  EXPECT_EQ(script.discard_count(), 1);
  // Four letters, Home and Break; "more" is never read.
  EXPECT_EQ(script.keys_read(), 6u);
  EXPECT_FALSE(display_.cursor.visible);
}

}  // namespace
}  // namespace zambro
