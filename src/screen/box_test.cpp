/*
 * Draws frames into a cell grid and compares it with the grid as it was, cell by cell or by the
 * number of cells that differ. The counts work because marked_grid holds letters only, which the
 * styles drawn over it never use, so each frame cell on the screen differs whatever its attribute.
 * The tests of the style table and of clipped characters start from a fresh grid instead and read
 * single cells back.
 */
#include "screen/box.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "testing/grid_text.h"

namespace zambro {
namespace {

// Every cell holds a letter and an attribute of its own, so any write shows.
CellGrid marked_grid() {
  CellGrid grid;
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    for (int column = 1; column <= CellGrid::kColumns; ++column) {
      // The letters lie in 61h to 7Ah, below the line-drawing characters. The attributes run from
      // 4 at (1, 1) to 155 at (25, 80), so none wraps in its byte and none is FFh.
      grid.put(row, column,
               Cell{static_cast<std::uint8_t>('a' + (row + column) % 26),
                    static_cast<std::uint8_t>(row * 3 + column)});
    }
  }
  return grid;
}

// The characters of a 3 x 3 frame at (row, column), row by row, the middle cell included.
std::string small_frame(const CellGrid& grid, int row, int column) {
  std::string cells;
  for (int r = row; r < row + 3; ++r) {
    for (int c = column; c < column + 3; ++c) cells += static_cast<char>(grid.at(r, c).character);
  }
  return cells;
}

TEST(BoxTest, TitleFrameOfTheMainSequence) {
  CellGrid grid = marked_grid();
  const CellGrid before = grid;
  draw_box(grid, 1, 1, 7, 79, 1, 10);
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    for (int column = 1; column <= CellGrid::kColumns; ++column) {
      SCOPED_TRACE(testing::Message() << row << "," << column);
      const bool edge_row = row == 1 || row == 7;
      const bool edge_column = column == 1 || column == 79;
      // Both bounds are needed: (1, 80) is on an edge row and (8, 1) on an edge column, yet
      // neither belongs to the frame.
      const bool on_frame = row <= 7 && column <= 79 && (edge_row || edge_column);
      if (!on_frame) {
        EXPECT_EQ(grid.at(row, column), before.at(row, column));
        continue;
      }
      // Later lines override earlier ones, so a corner ends with its own character: (1, 79) goes
      // from B3h to C4h to BFh.
      std::uint8_t expected = 0xB3;
      if (edge_row) expected = 0xC4;
      if (row == 1 && column == 1) expected = 0xDA;
      if (row == 1 && column == 79) expected = 0xBF;
      if (row == 7 && column == 1) expected = 0xC0;
      if (row == 7 && column == 79) expected = 0xD9;
      EXPECT_EQ(grid.at(row, column), (Cell{expected, 0x0A}));
    }
  }
  // Two rows of 79 and two sides of 5 rows between them: 158 + 10.
  EXPECT_EQ(cells_differing(grid, before), 168);
}

// A 3 x 3 frame as small_frame reads it, with '.' for the untouched inside.
std::string frame(int top_left, int horizontal, int top_right, int vertical, int bottom_left,
                  int bottom_right) {
  std::string cells;
  const int inside = '.';
  for (int character : {top_left, horizontal, top_right, vertical, inside, vertical, bottom_left,
                        horizontal, bottom_right}) {
    // Appended one by one, so the zeros of style 0 count as characters and the string stays nine
    // long, as in small_frame.
    cells += static_cast<char>(character);
  }
  return cells;
}

TEST(BoxTest, StylesGiveTheirCharacters) {
  struct Case {
    int style;
    std::string frame;
  };
  const Case cases[] = {
      {1, frame(0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9)},
      {2, frame(0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC)},
      {3, frame(0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE)},
      {4, frame(0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD)},
      {219, frame(0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB)},
      {0, frame(0, 0, 0, 0, 0, 0)},
      {5, frame(5, 5, 5, 5, 5, 5)},
      {257, frame(0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9)},   // low byte 1
      {-254, frame(0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC)},  // low byte 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    CellGrid grid;
    // The middle of the frame from (10, 10) to (12, 12); a write to the inside would replace the
    // '.' that frame() expects.
    grid.put(11, 11, Cell{'.', 0x07});
    draw_box(grid, 10, 10, 12, 12, c.style, 0x1F);
    EXPECT_EQ(small_frame(grid, 10, 10), c.frame);
  }
}

TEST(BoxTest, AttributeCountsByItsLowByteAndFFhKeepsEachCell) {
  struct Case {
    int attribute;
    bool keeps;
    std::uint8_t written;
  };
  // The low byte decides: 256 writes 00h, while -1 and 1FFh both end in FFh and keep the cell's
  // attribute. `written` is not read where `keeps` is true.
  const Case cases[] = {
      {10, false, 0x0A},  {256, false, 0x00}, {0x10A, false, 0x0A}, {0, false, 0x00},
      {254, false, 0xFE}, {255, true, 0},     {-1, true, 0},        {0x1FF, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    CellGrid grid = marked_grid();
    const CellGrid before = grid;
    draw_box(grid, 3, 5, 6, 20, 2, c.attribute);
    for (int row = 3; row <= 6; ++row) {
      for (int column = 5; column <= 20; ++column) {
        const bool on_frame = row == 3 || row == 6 || column == 5 || column == 20;
        if (!on_frame) continue;
        SCOPED_TRACE(testing::Message() << row << "," << column);
        EXPECT_NE(grid.at(row, column).character, before.at(row, column).character);
        EXPECT_EQ(grid.at(row, column).attribute,
                  c.keeps ? before.at(row, column).attribute : c.written);
      }
    }
    // Rows 3 and 6 are 16 columns wide, rows 4 and 5 add two sides each; a change to the inside
    // would raise the count above 36.
    EXPECT_EQ(cells_differing(grid, before), 2 * 16 + 2 * 2);
  }
}

TEST(BoxTest, SmallestFrameWritesEightCells) {
  CellGrid grid = marked_grid();
  const CellGrid before = grid;
  // Leaves three cells in row 24 and the two sides in row 25, the 5 of the sum below.
  draw_box(grid, 24, 78, 26, 80, 1, 0x70);  // reaches one row past the screen
  draw_box(grid, 1, 1, 3, 3, 1, 0x70);
  EXPECT_EQ(grid.at(2, 2), before.at(2, 2));
  EXPECT_EQ(cells_differing(grid, before), 8 + 5);
}

TEST(BoxTest, FramesTooSmallOrTurnedRoundDrawNothing) {
  struct Case {
    int top, left, bottom, right;
  };
  // A difference below 2 in either direction draws nothing: rows 1 to 2 give 1, rows 5 to 4 give
  // -1. INT_MIN - INT_MAX does not fit an int, so these cases also need the 64-bit subtraction.
  const Case cases[] = {
      {1, 1, 2, 5},
      {1, 1, 5, 2},
      {1, 1, 1, 1},
      {5, 1, 1, 5},
      {1, 5, 5, 1},
      {5, 5, 4, 10},
      {INT_MAX, 1, INT_MIN, 5},
      {1, INT_MAX, 5, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << "," << c.left << "," << c.bottom << "," << c.right);
    CellGrid grid = marked_grid();
    draw_box(grid, c.top, c.left, c.bottom, c.right, 1, 0x0A);
    // marked_grid gives the same cells on each call, so a second one stands for the grid before
    // drawing.
    EXPECT_EQ(cells_differing(grid, marked_grid()), 0);
  }
}

TEST(BoxTest, FramesReachingPastTheScreenAreClipped) {
  struct Case {
    int top, left, bottom, right;
    int cells;  // frame cells that lie on the screen
  };
  // In the last case the width is 40 + 2147483648, more than an int holds; wrapped to a negative
  // number it would draw nothing instead of 103 cells. Its right edge adds rows 2 to 24, the
  // corners being counted with the two edges.
  const Case cases[] = {
      {20, 70, 30, 90, 11 + 5},  // top edge from column 70, left edge down to row 25
      {-5, -5, 3, 3, 3 + 2},     // bottom edge to column 3, right edge from row 1
      {0, 0, 26, 81, 0},         // every edge just off the screen
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},
      {1, INT_MIN, 25, 40, 40 + 40 + 23},  // only the right edge's column and two edges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << "," << c.left << "," << c.bottom << "," << c.right);
    CellGrid grid = marked_grid();
    draw_box(grid, c.top, c.left, c.bottom, c.right, 1, 0x0A);
    EXPECT_EQ(cells_differing(grid, marked_grid()), c.cells);
  }
}

TEST(BoxTest, ClippedEdgesKeepTheirCharacters) {
  CellGrid grid;
  draw_box(grid, 20, 70, 30, 90, 1, 0x0A);
  EXPECT_EQ(grid.at(20, 70).character, 0xDA);
  // The last visible column shows the edge, not a corner, since the corner belongs to column 90;
  // likewise row 25 shows the side because the bottom is row 30.
  EXPECT_EQ(grid.at(20, 80).character, 0xC4);
  EXPECT_EQ(grid.at(25, 70).character, 0xB3);
  EXPECT_EQ(grid.at(21, 71), (Cell{' ', 0x07}));
}

}  // namespace
}  // namespace zambro
