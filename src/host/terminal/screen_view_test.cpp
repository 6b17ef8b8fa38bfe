/*
 * Checks which grid rows a terminal of a given size gets to show, with row 25 empty or in use, and
 * how a view turns a grid row into a terminal row.
 */
#include "host/terminal/screen_view.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

struct ViewCase {
  const char* what;
  TerminalSize size;
  Cell last_row_cell;  // put in row 25, column 40
  ScreenView view;
};

TEST(ScreenViewTest, TwentyFourRowsShowRow25OnlyWhileItHoldsSomething) {
  const Cell blank{};
  const ViewCase cases[] = {
      {"25 rows show all", {25, 80}, Cell{'H', 0x07}, {1, 25}},
      {"taller shows all", {40, 132}, Cell{'H', 0x07}, {1, 25}},
      {"24 rows, row 25 unused", {24, 80}, blank, {1, 24}},
      {"24 rows, a character in row 25", {24, 80}, Cell{'H', 0x07}, {2, 24}},
      {"24 rows, a colour alone in row 25", {24, 100}, Cell{' ', 0x1E}, {2, 24}},
  };
  for (const ViewCase& c : cases) {
    CellGrid grid;
    grid.fill_row(24, Cell{'x', 0x9E});  // a full row 24 is no reason to switch
    // In the unused case this writes a default cell, which must still count as an empty row 25.
    grid.put(25, 40, c.last_row_cell);
    EXPECT_EQ(screen_view(grid, c.size), c.view) << c.what;
  }
}

TEST(ScreenViewTest, MapsShownRowsToTerminalRows) {
  // Starting at row 2, 24 rows reach row 25, which lands on terminal row 25 - 2 + 1 = 24.
  const ScreenView lower{2, 24};
  EXPECT_FALSE(lower.shows(1));
  EXPECT_TRUE(lower.shows(2));
  EXPECT_TRUE(lower.shows(25));
  EXPECT_EQ(lower.terminal_row(2), 1);
  EXPECT_EQ(lower.terminal_row(25), 24);
  const ScreenView upper{1, 24};
  EXPECT_FALSE(upper.shows(25));
  EXPECT_EQ(upper.terminal_row(24), 24);
}

}  // namespace
}  // namespace zambro
