/*
 * Checks the text screen by comparing its cell grid, print position, scroll count and display
 * calls with values worked out by hand. The usual course is to build a fresh rig, fill the grid
 * with a different letter per row, copy it, make the calls under test and compare the live grid
 * with the copy, so that cells touched by mistake show as well as cells missed. Window, colour,
 * position and scroll count carry over from call to call, so the case tables set up a new rig for
 * each case.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen/fault_sites.h"
#include "testing/grid_text.h"
#include "testing/recording_display.h"
#include "text/fault.h"

namespace zambro {
namespace {

// A text screen on its own grid and display, as the run sets it up.
struct Rig {
  CellGrid grid;
  RecordingDisplay display;
  // The screen keeps references to the two members above, so they must be declared before it. A
  // copied Rig would have a screen that still writes to the first one's grid.
  TextScreen screen{grid, display};
};

// Differs from the attributes the tests print with on marked rows, so a cell written over a mark
// counts as changed whatever its character is.
constexpr std::uint8_t kMarkAttribute = 0x5A;

// Row r holds the letter 'A' + r - 1 in every column, so a moved or blanked row shows.
void mark_rows(CellGrid& grid) {
  // The 25 rows run from 'A' to 'Y', so no two rows look alike; after a scroll by one, row r
  // equals mark_of(r + 1).
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    grid.fill_row(row, Cell{static_cast<std::uint8_t>('A' + row - 1), kMarkAttribute});
  }
}

Cell mark_of(int row) {
  return Cell{static_cast<std::uint8_t>('A' + row - 1), kMarkAttribute};
}

bool row_is(const CellGrid& grid, int row, Cell cell) {
  for (int column = 1; column <= CellGrid::kColumns; ++column) {
    if (!(grid.at(row, column) == cell)) return false;
  }
  return true;
}

bool same_grid(const CellGrid& a, const CellGrid& b) {
  return cells_differing(a, b) == 0;
}

// The column may be 81: the row is full and the wrap waits for the next glyph. The display's
// cursor is held at 80 in that state, so the two must not be compared directly.
void expect_position(const TextScreen& screen, int row, int column) {
  EXPECT_EQ(screen.print_row(), row);
  EXPECT_EQ(screen.print_column(), column);
}

// 'a', 'b', ... 'z', 'a', ...: a text whose characters show where each one went.
std::string alphabet(int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST(TextScreenTest, StartsWithTheWholeScreenAsWindowInLightGrey) {
  Rig rig;
  expect_position(rig.screen, 1, 1);
  EXPECT_EQ(rig.screen.window_top(), 1);
  // Row 25 is outside the starting window, so printing that runs off the bottom scrolls rows 1 to
  // 24 and leaves row 25 as it is.
  EXPECT_EQ(rig.screen.window_bottom(), 24);
  EXPECT_EQ(rig.screen.text_attribute(), 0x07);
}

TEST(TextScreenTest, TextThatDoesNotFitTheRowStartsOnTheNext) {
  struct Case {
    int column, length;
    int first_row, first_column;
    int end_row, end_column;
  };
  // The room left is 81 minus the print column. From column 75 that is 6, so 6 characters stay and
  // 7 move to row 4. Column 1 is exempt from the rule, since a new row would give no more room:
  // 100 characters start on row 3 and leave 20 on row 4. From column 40, 200 characters start on
  // row 4 and fill 80, 80 and 40 cells, ending at row 6, column 41.
  const Case cases[] = {
      {75, 7, 4, 1, 4, 8},     // one too many for the rest of the row
      {75, 6, 3, 75, 3, 81},   // fills the row exactly
      {1, 100, 3, 1, 4, 21},   // longer than a row: wraps at column 80
      {1, 80, 3, 1, 3, 81},    // a whole row
      {2, 80, 4, 1, 4, 81},    // a whole row not from column 1
      {81, 1, 4, 1, 4, 2},     // row full
      {40, 200, 4, 1, 6, 41},  // from mid-row, longer than a row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << ", length " << c.length);
    Rig rig;
    mark_rows(rig.grid);
    const CellGrid before = rig.grid;
    // The position is set without the window and column check, because locate refuses column 81.
    rig.screen.set_print_position(3, c.column);
    rig.screen.print_item(alphabet(c.length));
    EXPECT_EQ(rig.grid.at(c.first_row, c.first_column), (Cell{'a', 0x07}));
    expect_position(rig.screen, c.end_row, c.end_column);
    // A text that moved down must leave its starting cell untouched. Column 81 has no cell, so
    // that case is left out.
    if (c.first_row != 3 && c.column <= 80) {
      EXPECT_EQ(rig.grid.at(3, c.column), mark_of(3));
    }
    // Exactly the text's own cells may change: the rest of the row it left is not blanked, and
    // nothing scrolls.
    EXPECT_EQ(cells_differing(rig.grid, before), c.length);
  }
}

TEST(TextScreenTest, EndPrintLineAfterAFullRowMovesDownOneRow) {
  Rig rig;
  mark_rows(rig.grid);
  rig.screen.locate(3, 1);
  // The 80th character leaves the print column at 81 without moving down, so the new line goes
  // from row 3 to row 4. Wrapping at once would skip to row 5.
  rig.screen.end_print_line(std::string(80, 'x'));
  expect_position(rig.screen, 4, 1);
  EXPECT_TRUE(row_is(rig.grid, 4, mark_of(4)));
  EXPECT_EQ(rig.screen.scroll_count(), 0);
}

TEST(TextScreenTest, EmptyTextWritesNothingEvenOnAFullRow) {
  // On row 24, the window's bottom, a wrongly taken wrap would scroll, so this row catches what
  // row 3 shows only as a moved position.
  for (int row : {3, 24}) {
    SCOPED_TRACE(row);
    Rig rig;
    mark_rows(rig.grid);
    const CellGrid before = rig.grid;
    rig.screen.set_print_position(row, 81);
    rig.screen.print_item("");
    expect_position(rig.screen, row, 81);
    EXPECT_EQ(rig.screen.scroll_count(), 0);
    EXPECT_TRUE(same_grid(rig.grid, before));
  }
}

TEST(TextScreenTest, TabToColumnWritesBlanksUpToTheTarget) {
  struct Case {
    int from_column, n;
    int end_row, end_column, blanks;
  };
  // A target left of the print column is reached on the next row: from 31 to 30 goes to row 4 and
  // writes 29 blanks from column 1. Targets past 80 count round, so 81 means column 1 and 90 means
  // column 10, while 0 and -3 both mean column 1. From column 5 that is behind the position, hence
  // the new row with no blanks.
  const Case cases[] = {
      {1, 30, 3, 30, 29},  {30, 30, 3, 30, 0},  // already there: nothing written
      {31, 30, 4, 30, 29}, {81, 30, 4, 30, 29}, {10, 40, 3, 40, 30},
      {70, 70, 3, 70, 0},  {1, 80, 3, 80, 79},  {80, 80, 3, 80, 0},
      {1, 0, 3, 1, 0},     {5, -3, 4, 1, 0},    {1, 81, 3, 1, 0},  // taken modulo 80
      {1, 90, 3, 10, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from_column << " to " << c.n);
    Rig rig;
    mark_rows(rig.grid);
    const CellGrid before = rig.grid;
    // 14 on 1 gives 1 * 16 + 14 = 0x1E. It shows that a tab writes blanks in the current text
    // attribute and does not just skip over the cells.
    rig.screen.set_colour(14, 1);
    rig.screen.set_print_position(3, c.from_column);
    rig.screen.tab_to_column(c.n);
    expect_position(rig.screen, c.end_row, c.end_column);
    EXPECT_EQ(cells_differing(rig.grid, before), c.blanks);
    // The blanks are the cells just before the end column. For the move from 31 to 30 they are
    // columns 1 to 29 of row 4.
    for (int column = c.end_column - c.blanks; column < c.end_column; ++column) {
      EXPECT_EQ(rig.grid.at(c.end_row, column), (Cell{' ', 0x1E})) << "column " << column;
    }
  }
}

TEST(TextScreenTest, ControlCharactersMoveInsteadOfShowing) {
  struct Case {
    std::uint8_t code;
    int top, bottom;
    int row, column;
    int end_row, end_column;
    int blanks;
  };
  // A tab writes at least one blank and goes on until the column is one more than a multiple of 8:
  // from 9 to 17, from 74 to 81. At 81 the fit rule first starts row 6, and the tab then fills
  // columns 1 to 8 there. Line feed and carriage return both start a new row here, unlike in
  // console_write, and the cursor codes stop at the window's edges without scrolling.
  const Case cases[] = {
      {7, 1, 24, 5, 10, 5, 10, 0},                                 // beep only
      {9, 1, 24, 5, 1, 5, 9, 8},      {9, 1, 24, 5, 9, 5, 17, 8},  // at least one blank
      {9, 1, 24, 5, 74, 5, 81, 7},    {9, 1, 24, 5, 80, 5, 81, 1},  {9, 1, 24, 5, 81, 6, 9, 8},
      {10, 1, 24, 5, 10, 6, 1, 0},    {13, 1, 24, 5, 10, 6, 1, 0},  {11, 3, 20, 5, 10, 3, 1, 0},
      {28, 1, 24, 5, 10, 5, 11, 0},   {28, 1, 24, 5, 80, 6, 1, 0},  // wraps to the next row
      {28, 1, 24, 24, 80, 24, 80, 0},                               // window's last cell
      {29, 1, 24, 5, 10, 5, 9, 0},    {29, 1, 24, 6, 1, 5, 80, 0},  // wraps to the row above
      {29, 3, 20, 3, 1, 3, 1, 0},                                   // window's first cell
      {30, 1, 24, 5, 10, 4, 10, 0},   {30, 3, 20, 3, 10, 3, 10, 0}, {31, 1, 24, 5, 10, 6, 10, 0},
      {31, 3, 20, 20, 10, 20, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << int{c.code} << " at " << c.row << "," << c.column
                                    << " in " << c.top << "-" << c.bottom);
    Rig rig;
    mark_rows(rig.grid);
    const CellGrid before = rig.grid;
    // Setting the window moves the print position to its top, so the case's own position has to be
    // set afterwards.
    rig.screen.set_print_window(c.top, c.bottom);
    rig.screen.set_print_position(c.row, c.column);
    rig.screen.print_item(std::string(1, static_cast<char>(c.code)));
    expect_position(rig.screen, c.end_row, c.end_column);
    EXPECT_EQ(cells_differing(rig.grid, before), c.blanks);
    EXPECT_EQ(rig.display.beeps, c.code == 7 ? 1 : 0);
    EXPECT_EQ(rig.screen.scroll_count(), 0);
  }
}

TEST(TextScreenTest, OtherCodesShowAsGlyphs) {
  // Built character by character because it begins with code 0, which would end a string literal.
  // The codes below 32 left out are 7, 9 to 13 and 28 to 31, which act instead of showing.
  std::string codes;
  for (int code = 0; code <= 6; ++code) codes += static_cast<char>(code);
  // Backspace is a plain glyph to print_item; only console_write moves left on it.
  codes += '\x08';
  for (int code = 14; code <= 27; ++code) codes += static_cast<char>(code);
  codes += "\x7F\xFF";
  for (char code : codes) {
    // Going through the unsigned byte keeps 0xFF from being reported as -1 where char is signed.
    SCOPED_TRACE(int{static_cast<std::uint8_t>(code)});
    Rig rig;
    rig.screen.set_colour(15, 0);
    rig.screen.locate(5, 10);
    rig.screen.print_item(std::string(1, code));
    EXPECT_EQ(rig.grid.at(5, 10), (Cell{static_cast<std::uint8_t>(code), 0x0F}));
    expect_position(rig.screen, 5, 11);
  }
}

TEST(TextScreenTest, TabAndLineFeedInsideAName) {
  Rig rig;
  rig.screen.locate(5, 1);
  // "ab" takes columns 1 and 2, the tab blanks 3 to 8, and "c" lands in column 9. The line feed
  // then puts "d" at the start of row 6.
  rig.screen.print_item("ab\tc\nd");
  EXPECT_EQ(row_bytes(rig.grid, 5).substr(0, 10), "ab      c ");
  EXPECT_EQ(row_bytes(rig.grid, 6).substr(0, 2), "d ");
  expect_position(rig.screen, 6, 2);
}

TEST(TextScreenTest, FormFeedClearsTheWindowAndPrintingGoesOnAtItsTop) {
  Rig rig;
  mark_rows(rig.grid);
  rig.screen.set_print_window(15, 23);
  rig.screen.locate(20, 30);
  // The form feed also wipes the "ab" just written on row 20, and row 25 although it is outside
  // the window. Row 24 lies between the two and must keep its marks.
  rig.screen.print_item("ab\fcd");
  EXPECT_EQ(row_bytes(rig.grid, 15), "cd" + std::string(78, ' '));
  EXPECT_TRUE(row_is(rig.grid, 20, Cell{' ', 0x07}));
  EXPECT_TRUE(row_is(rig.grid, 25, Cell{' ', 0x07}));
  EXPECT_TRUE(row_is(rig.grid, 24, mark_of(24)));
  expect_position(rig.screen, 15, 3);
}

TEST(TextScreenTest, ScrollingStaysInsideTheWindow) {
  Rig rig;
  mark_rows(rig.grid);
  rig.screen.set_colour(14, 1);
  rig.screen.set_print_window(15, 23);
  // The first 8 new lines walk from row 15 down to row 23, and the other 12 scroll once each. The
  // last text ends up on row 22, so row r holds line r - 2.
  for (int line = 1; line <= 20; ++line) rig.screen.end_print_line("row " + std::to_string(line));
  for (int row = 15; row <= 22; ++row) {
    EXPECT_EQ(row_bytes(rig.grid, row).substr(0, 7), "row " + std::to_string(row - 2) + " ")
        << "row " << row;
  }
  // The row uncovered by a scroll takes the fill attribute, which set_colour changes together with
  // the text attribute.
  EXPECT_TRUE(row_is(rig.grid, 23, Cell{' ', 0x1E}));
  for (int row : {1, 7, 14, 24, 25}) EXPECT_TRUE(row_is(rig.grid, row, mark_of(row))) << row;
  expect_position(rig.screen, 23, 1);
  EXPECT_EQ(rig.screen.scroll_count(), 12);
}

TEST(TextScreenTest, NinthRowOfAWindowFromRow15StandsOnRow23) {
  Rig rig;
  rig.screen.set_print_window(15, 23);
  // Eight new lines bring the position from row 15 to row 23 without a scroll. A window of 9 rows
  // scrolls only when the ninth row itself is ended.
  for (int line = 1; line <= 8; ++line) rig.screen.end_print_line("r");
  rig.screen.print_item("ninth");
  EXPECT_EQ(row_bytes(rig.grid, 23).substr(0, 5), "ninth");
  EXPECT_EQ(rig.screen.scroll_count(), 0);
  rig.screen.new_line();
  EXPECT_EQ(rig.screen.scroll_count(), 1);
  EXPECT_EQ(row_bytes(rig.grid, 22).substr(0, 5), "ninth");
}

TEST(TextScreenTest, SingleRowWindowIsOnlyBlanked) {
  Rig rig;
  mark_rows(rig.grid);
  rig.screen.set_print_window(10, 10);
  // With one row there is nothing to move up, so the scroll only blanks it and "abc" is gone. It
  // still counts as a scroll, and the print position stays on row 10.
  rig.screen.end_print_line("abc");
  EXPECT_TRUE(row_is(rig.grid, 10, Cell{' ', 0x07}));
  EXPECT_TRUE(row_is(rig.grid, 9, mark_of(9)));
  EXPECT_TRUE(row_is(rig.grid, 11, mark_of(11)));
  expect_position(rig.screen, 10, 1);
  EXPECT_EQ(rig.screen.scroll_count(), 1);
}

TEST(TextScreenTest, NewLineOnRow25GoesToTheWindowBottomAndScrolls) {
  for (int top : {1, 15}) {
    const int bottom = top == 1 ? 24 : 23;
    SCOPED_TRACE(top);
    Rig rig;
    mark_rows(rig.grid);
    rig.screen.set_print_window(top, bottom);
    rig.screen.locate(25, 1);
    rig.screen.print_item("x");
    // From row 25 the position goes to the window's bottom row and that row is scrolled at once,
    // so the new line starts on a blank row. Row 25 itself is not part of the scroll and keeps its
    // "x".
    rig.screen.new_line();
    expect_position(rig.screen, bottom, 1);
    EXPECT_EQ(rig.screen.scroll_count(), 1);
    EXPECT_EQ(rig.grid.at(25, 1), (Cell{'x', 0x07}));
    EXPECT_EQ(rig.grid.at(top, 1), mark_of(top + 1));
    EXPECT_TRUE(row_is(rig.grid, bottom, Cell{' ', 0x07}));
  }
}

TEST(TextScreenTest, CompletionMessageOnRow24ScrollsNothing) {
  Rig rig;
  mark_rows(rig.grid);
  rig.screen.locate(24, 21);
  // From column 21 there is room for 60 characters, so 38 fit and end at column 59. Only a new
  // line or a further wrap on row 24 would scroll.
  rig.screen.print_item(alphabet(38));
  expect_position(rig.screen, 24, 59);
  EXPECT_EQ(rig.screen.scroll_count(), 0);
  EXPECT_TRUE(row_is(rig.grid, 23, mark_of(23)));
  // Column 58 holds the text's last character, index 37, which is 37 % 26 = 11 letters after 'a'.
  EXPECT_EQ(rig.grid.at(24, 58).character, 'a' + 37 % 26);
  EXPECT_EQ(rig.grid.at(24, 59), mark_of(24));
}

TEST(TextScreenTest, PutCharacterOnAFullRowStartsANewLine) {
  Rig rig;
  rig.screen.set_print_position(3, 81);
  // put_character skips the fit rule and the control codes, but shares the wrap at column 81 with
  // ordinary glyphs.
  rig.screen.put_character(7);  // a glyph here, not a beep
  EXPECT_EQ(rig.grid.at(4, 1), (Cell{7, 0x07}));
  expect_position(rig.screen, 4, 2);
  EXPECT_EQ(rig.display.beeps, 0);
}

TEST(TextScreenTest, SetColourGivesTheAttributeForTextAndFill) {
  struct Case {
    int foreground, background;
    std::uint8_t attribute;
  };
  // The attribute is (background % 8) * 16 + foreground % 16, plus 0x80 when the foreground is 16
  // or more. For 30 on 1 that is 16 + 14 + 128 = 0x9E. Background 8 gives the same colour bits as
  // 0, so 16 on 8 leaves just the blink bit.
  const Case cases[] = {{7, 0, 0x07},  {15, 0, 0x0F},  {14, 1, 0x1E}, {1, 7, 0x71},
                        {30, 1, 0x9E}, {31, 15, 0xFF}, {16, 8, 0x80}, {0, 0, 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.foreground << " on " << c.background);
    Rig rig;
    rig.screen.print_item("old");
    rig.screen.set_colour(c.foreground, c.background);
    EXPECT_EQ(rig.screen.text_attribute(), c.attribute);
    EXPECT_EQ(rig.grid.at(1, 1), (Cell{'o', 0x07}));  // what stands keeps its colour
    rig.screen.print_item("n");
    EXPECT_EQ(rig.grid.at(1, 4), (Cell{'n', c.attribute}));
    // Blanking uses the fill attribute, so this shows that set_colour set that one too.
    rig.screen.clear_screen();
    EXPECT_TRUE(row_is(rig.grid, 24, Cell{' ', c.attribute}));
  }
}

TEST(TextScreenTest, ArgumentsOutOfRangeFaultAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(TextScreen&)> call;
    FaultLocation site;
  };
  // The row limits are those of the window 15 to 23 set below, so row 24 is refused although it is
  // on the screen. Each bad argument comes with valid ones, so that a single check is put to the
  // test.
  const Case cases[] = {
      {"locate above the window", [](TextScreen& s) { s.locate(5, 1); },
       screen_fault_site::kLocate},
      {"locate below the window", [](TextScreen& s) { s.locate(24, 1); },
       screen_fault_site::kLocate},
      {"locate row 0", [](TextScreen& s) { s.locate(0, 1); }, screen_fault_site::kLocate},
      {"locate row 26", [](TextScreen& s) { s.locate(26, 1); }, screen_fault_site::kLocate},
      {"locate column 0", [](TextScreen& s) { s.locate(20, 0); }, screen_fault_site::kLocate},
      {"locate column 81", [](TextScreen& s) { s.locate(20, 81); }, screen_fault_site::kLocate},
      {"colour 32 on 0", [](TextScreen& s) { s.set_colour(32, 0); }, screen_fault_site::kSetColour},
      {"colour 0 on 16", [](TextScreen& s) { s.set_colour(0, 16); }, screen_fault_site::kSetColour},
      {"colour -1 on 0", [](TextScreen& s) { s.set_colour(-1, 0); }, screen_fault_site::kSetColour},
      {"colour 0 on -1", [](TextScreen& s) { s.set_colour(0, -1); }, screen_fault_site::kSetColour},
      {"window from 0", [](TextScreen& s) { s.set_print_window(0, 5); },
       screen_fault_site::kSetPrintWindow},
      {"window turned round", [](TextScreen& s) { s.set_print_window(6, 5); },
       screen_fault_site::kSetPrintWindow},
      {"window to 26", [](TextScreen& s) { s.set_print_window(1, 26); },
       screen_fault_site::kSetPrintWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    mark_rows(rig.grid);
    // The window comes first because setting it moves the print position, which locate then places
    // at a spot the refused call must not disturb.
    rig.screen.set_print_window(15, 23);
    rig.screen.set_colour(14, 1);
    rig.screen.locate(20, 5);
    // Taken after the setup, as is the count of changes, so that only the refused call is
    // measured.
    const CellGrid before = rig.grid;
    const int changes = rig.display.changes;
    // Caught by hand because the fault's message and location are checked too, not just that
    // something was thrown.
    try {
      c.call(rig.screen);
      ADD_FAILURE() << "no fault";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.message(), "Illegal function call");
      EXPECT_EQ(fault.location(), c.site);
    }
    expect_position(rig.screen, 20, 5);
    EXPECT_EQ(rig.screen.window_top(), 15);
    EXPECT_EQ(rig.screen.window_bottom(), 23);
    EXPECT_EQ(rig.screen.text_attribute(), 0x1E);
    EXPECT_TRUE(same_grid(rig.grid, before));
    // The arguments are checked before anything is stored, so the display is not told of a refused
    // call.
    EXPECT_EQ(rig.display.changes, changes);
  }
}

TEST(TextScreenTest, LocateAcceptsTheWindowRowsAndRow25) {
  // The corners of what is allowed: the window's first and last rows, and row 25, which locate
  // accepts whatever the window is.
  for (auto [row, column] : {std::pair{15, 1}, {23, 80}, {25, 1}, {25, 80}}) {
    SCOPED_TRACE(testing::Message() << row << "," << column);
    Rig rig;
    mark_rows(rig.grid);
    const CellGrid before = rig.grid;
    rig.screen.set_print_window(15, 23);
    rig.screen.locate(row, column);
    expect_position(rig.screen, row, column);
    EXPECT_TRUE(same_grid(rig.grid, before));
  }
}

TEST(TextScreenTest, SetPrintWindowMovesToItsTopAndErasesNothing) {
  // Unlike the starting window, one that is set may include row 25 or consist of it alone.
  for (auto [top, bottom] : {std::pair{15, 23}, {1, 24}, {25, 25}, {1, 25}}) {
    SCOPED_TRACE(testing::Message() << top << "-" << bottom);
    Rig rig;
    mark_rows(rig.grid);
    const CellGrid before = rig.grid;
    // Moves away from the starting position, so that the jump to the window's top shows even when
    // the top is row 1.
    rig.screen.locate(10, 40);
    rig.screen.set_print_window(top, bottom);
    expect_position(rig.screen, top, 1);
    EXPECT_EQ(rig.screen.window_top(), top);
    EXPECT_EQ(rig.screen.window_bottom(), bottom);
    EXPECT_TRUE(same_grid(rig.grid, before));
  }
}

TEST(TextScreenTest, ClearScreenBlanksTheWindowAndRow25Only) {
  Rig rig;
  mark_rows(rig.grid);
  rig.screen.set_print_window(15, 23);
  rig.screen.set_colour(1, 7);
  rig.screen.locate(20, 10);
  rig.screen.clear_screen();
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    // Row 24 is neither in the window nor row 25, so it must survive along with rows 1 to 14.
    const bool blanked = (row >= 15 && row <= 23) || row == 25;
    EXPECT_TRUE(row_is(rig.grid, row, blanked ? Cell{' ', 0x71} : mark_of(row))) << row;
  }
  expect_position(rig.screen, 15, 1);
}

TEST(TextScreenTest, ConsoleWriteMovesLikeTheConsole) {
  struct Case {
    const char* text;
    int row, column;
    int end_row, end_column;
    long scrolls;
  };
  // Unlike print_item, the console moves on as soon as column 80 is written: "abc" from column 79
  // puts "c" at column 1 of row 4 and ends at column 2. Rows 3, 10 and 24 are outside the window,
  // which the console ignores. Only a step down from row 25 scrolls, so "\r\n\r\n" from row 24
  // scrolls once, on its second line feed.
  const Case cases[] = {
      {"\r\n", 10, 30, 11, 1, 0}, {"\n", 10, 30, 11, 30, 0},  // LF keeps the column
      {"\r", 10, 30, 10, 1, 0},   {"\b\b", 10, 2, 10, 1, 0},  // not past column 1
      {"\b", 10, 81, 10, 80, 0},  {"abc", 3, 79, 4, 2, 0},    // wraps after column 80
      {"z", 3, 81, 4, 2, 0},                                  // a full row wraps first
      {"z", 25, 80, 25, 1, 1},    {"\r\n\r\n", 24, 5, 25, 1, 1}, {"\n", 25, 1, 25, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text of " << std::string_view(c.text).size() << " at "
                                    << c.row << "," << c.column);
    Rig rig;
    rig.screen.set_print_window(15, 23);
    rig.screen.set_print_position(c.row, c.column);
    rig.screen.console_write(c.text);
    expect_position(rig.screen, c.end_row, c.end_column);
    EXPECT_EQ(rig.screen.scroll_count(), c.scrolls);
  }
}

TEST(TextScreenTest, ConsoleWriteKeepsTheAttributesItWritesOver) {
  Rig rig;
  mark_rows(rig.grid);
  rig.screen.set_print_window(15, 23);
  rig.screen.set_colour(14, 1);
  rig.screen.locate(20, 5);
  const std::string message = "Illegal function call in module ZAMBRO   at address 2000:0010";
  // The leading "\r\n" leaves row 20 for column 1 of row 21. The text is shorter than a row, so
  // the closing "\r\n" ends on row 22 without having written there.
  rig.screen.console_write("\r\n" + message + "\r\n");
  EXPECT_EQ(row_bytes(rig.grid, 21).substr(0, message.size()), message);
  // The mark's attribute must remain across the row, under the message too: the console replaces
  // characters only, and the 0x1E set above plays no part.
  for (int column = 1; column <= CellGrid::kColumns; ++column) {
    EXPECT_EQ(rig.grid.at(21, column).attribute, kMarkAttribute) << column;
  }
  EXPECT_TRUE(row_is(rig.grid, 20, mark_of(20)));
  EXPECT_TRUE(row_is(rig.grid, 22, mark_of(22)));
  expect_position(rig.screen, 22, 1);
}

TEST(TextScreenTest, ConsoleWriteScrollsTheWholeScreenPastRow25) {
  Rig rig;
  mark_rows(rig.grid);
  rig.screen.set_print_window(15, 23);
  rig.screen.set_colour(14, 1);  // the console's new row ignores the text colour
  rig.screen.locate(25, 3);
  // The line feed on row 25 scrolls all 25 rows, the window's and the others alike. "ab" takes
  // over the new row's attribute, and the bell neither writes a cell nor moves the column from 3.
  rig.screen.console_write("\r\nab\a");
  for (int row = 1; row <= 24; ++row) EXPECT_TRUE(row_is(rig.grid, row, mark_of(row + 1))) << row;
  EXPECT_EQ(row_bytes(rig.grid, 25), "ab" + std::string(78, ' '));
  for (int column = 1; column <= CellGrid::kColumns; ++column) {
    EXPECT_EQ(rig.grid.at(25, column).attribute, 0x07) << column;
  }
  expect_position(rig.screen, 25, 3);
  EXPECT_EQ(rig.screen.scroll_count(), 1);
  EXPECT_EQ(rig.display.beeps, 1);
}

TEST(TextScreenTest, DisplayFollowsThePrintPositionAndTheCursor) {
  Rig rig;
  rig.screen.locate(5, 7);
  EXPECT_EQ(rig.display.cursor.row, 5);
  EXPECT_EQ(rig.display.cursor.column, 7);
  EXPECT_FALSE(rig.display.cursor.visible);

  rig.screen.show_cursor(CursorShape::kBlock);
  EXPECT_TRUE(rig.display.cursor.visible);
  EXPECT_EQ(rig.display.cursor.shape, CursorShape::kBlock);

  const int changes = rig.display.changes;
  // From column 7 there is room for exactly 74 characters, so the text fills the row and stays on
  // it.
  rig.screen.print_item(std::string(74, 'x'));
  EXPECT_EQ(rig.display.changes, changes + 1);  // once for the whole text
  EXPECT_EQ(rig.display.cursor.column, 80);     // a full row shows in column 80
  EXPECT_EQ(rig.screen.print_column(), 81);

  rig.screen.hide_cursor();
  EXPECT_FALSE(rig.display.cursor.visible);
  rig.screen.present();
  EXPECT_EQ(rig.display.presents, 1);
  rig.screen.beep();
  EXPECT_EQ(rig.display.beeps, 1);
}

// What the main sequence draws beside printing goes through the screen too: a box and the cells
// put back after a field entry change only their cells, leave the print position and colours as
// they were, and the display hears of each once.
TEST(TextScreenTest, ABoxAndRestoredCellsChangeOnlyTheirCellsAsOneChangeEach) {
  Rig rig;
  mark_rows(rig.grid);
  rig.screen.set_colour(14, 1);
  rig.screen.locate(9, 25);
  const CellGrid before = rig.grid;
  int changes = rig.display.changes;
  rig.screen.draw_box(1, 1, 7, 79, 1, 10);
  EXPECT_EQ(rig.display.changes, changes + 1);
  EXPECT_EQ(rig.grid.at(1, 1), (Cell{0xDA, 10}));
  EXPECT_EQ(rig.grid.at(7, 79), (Cell{0xD9, 10}));
  EXPECT_EQ(rig.grid.at(4, 40), mark_of(4));
  // Only the frame is written: two sides of 79 cells and, between them, 5 rows with 2 cells each.
  // The inside keeps its marks.
  EXPECT_EQ(cells_differing(rig.grid, before), 2 * 79 + 2 * 5);
  expect_position(rig.screen, 9, 25);
  EXPECT_EQ(rig.screen.text_attribute(), 0x1E);

  // A second copy, with the box but without the typing, so that the count at the end takes in what
  // restoring did to both.
  const CellGrid boxed = rig.grid;
  rig.screen.print_item("typing");
  changes = rig.display.changes;
  // The last three places are off the grid and must be skipped without harm to the valid ones.
  const CellPosition put_back[] = {{9, 25}, {9, 30}, {1, 1}, {0, 5}, {26, 1}, {9, 81}};
  rig.screen.restore_cells(before, put_back);
  EXPECT_EQ(rig.display.changes, changes + 1);
  EXPECT_EQ(rig.grid.at(9, 25), mark_of(9));
  EXPECT_EQ(rig.grid.at(9, 30), mark_of(9));
  EXPECT_EQ(rig.grid.at(9, 26), (Cell{'y', 0x1E}));  // not among the cells: the typing stays
  EXPECT_EQ(rig.grid.at(1, 1), mark_of(1));          // as `before` holds it, under the box
  // Four typed cells remain, columns 26 to 29, and the box's corner at 1,1 went back to its mark.
  EXPECT_EQ(cells_differing(rig.grid, boxed), 4 + 1);
  expect_position(rig.screen, 9, 31);
}

TEST(TextScreenTest, OneChangeTellsTheDisplayOnceAtItsEnd) {
  Rig rig;
  const int changes = rig.display.changes;
  rig.screen.as_one_change([&] {
    rig.screen.print_item("abc");
    rig.screen.tab_to_column(40);
    // The end of an inner change must stay silent while the outer one is under way; the screen
    // counts the nesting and tells the display when the count is back at 0.
    rig.screen.as_one_change([&] { rig.screen.end_print_line("def"); });
    EXPECT_EQ(rig.display.changes, changes);
  });
  EXPECT_EQ(rig.display.changes, changes + 1);
  EXPECT_EQ(rig.display.cursor.row, 2);  // the cursor the display hears of is the final one
  EXPECT_EQ(rig.display.cursor.column, 1);
  // Columns 37 to 42: the tab's last three blanks, then "def" from column 40.
  EXPECT_EQ(row_bytes(rig.grid, 1).substr(36, 6), "   def");
}

TEST(TextScreenTest, AFaultInsideOneChangeLeavesLaterChangesReported) {
  Rig rig;
  // The nesting count must go down when the steps throw as well. Otherwise it would stay at 1, and
  // the print below would never reach the display.
  EXPECT_THROW(rig.screen.as_one_change([&] { rig.screen.locate(0, 1); }), Fault);
  const int changes = rig.display.changes;
  rig.screen.print_item("x");
  EXPECT_EQ(rig.display.changes, changes + 1);
}

}  // namespace
}  // namespace zambro
