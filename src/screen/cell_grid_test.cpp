/*
 * Checks that scrolling and writing change the cells meant and no others, above all at the edges
 * of the grid. The scroll and out-of-range tests start from a grid with one letter per row and
 * read column 1 back as a string, so a moved or overwritten row shows as a changed letter. The run
 * tests start from a blank grid and read whole rows back.
 */
#include "screen/cell_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zambro {
namespace {

// The attribute differs from the blank's 0x07, so row_of shows this cell as '-' and not as '.'.
constexpr Cell kFill{'-', 0x1E};

// Row r holds the letter 'A' + r - 1.
CellGrid lettered_grid() {
  CellGrid grid;
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    grid.fill_row(row, Cell{static_cast<std::uint8_t>('A' + row - 1), 0x07});
  }
  return grid;
}

std::string first_column(const CellGrid& grid) {
  std::string letters;
  for (int row = 1; row <= CellGrid::kRows; ++row)
    letters += static_cast<char>(grid.at(row, 1).character);
  return letters;
}

TEST(CellGridTest, ScrollUpMovesOnlyTheRowsGivenAndClampsToTheGrid) {
  struct Case {
    int top, bottom;
    const char* first_column;
  };
  // For rows 15 to 23 the letters P to W of rows 16 to 23 move up one, O is lost and row 23
  // becomes '-'. Rows 6 to 5, and 26 to 30 once the bottom is clamped to 25, are empty bands and
  // change nothing.
  const Case cases[] = {
      {1, 25, "BCDEFGHIJKLMNOPQRSTUVWXY-"},  {15, 23, "ABCDEFGHIJKLMNPQRSTUVW-XY"},
      {10, 10, "ABCDEFGHI-KLMNOPQRSTUVWXY"}, {-3, 40, "BCDEFGHIJKLMNOPQRSTUVWXY-"},
      {6, 5, "ABCDEFGHIJKLMNOPQRSTUVWXY"},   {26, 30, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << "-" << c.bottom);
    CellGrid grid = lettered_grid();
    grid.scroll_up(c.top, c.bottom, kFill);
    EXPECT_EQ(first_column(grid), c.first_column);
  }
}

TEST(CellGridTest, WritesOutsideTheGridAreIgnored) {
  CellGrid grid = lettered_grid();
  // By plain offset arithmetic (1, 81) would be cell 80, which is (2, 1); without the column check
  // the write would replace the B in column 1.
  for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}}) {
    grid.put(row, column, kFill);
    grid.put_character(row, column, '-');
  }
  for (int row : {0, 26, -1}) grid.fill_row(row, kFill);
  EXPECT_EQ(first_column(grid), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(grid.at(1, 80), (Cell{'A', 0x07}));
}

// The row as text, '.' where the grid's blank stayed.
std::string row_of(const CellGrid& grid, int row) {
  std::string text;
  for (int column = 1; column <= CellGrid::kColumns; ++column) {
    const Cell& cell = grid.at(row, column);
    // The attribute alone decides what is blank, so these tests must write in an attribute other
    // than 0x07.
    text += cell.attribute == 0x07 ? '.' : static_cast<char>(cell.character);
  }
  return text;
}

TEST(CellGridTest, RunsAreCutToTheirRow) {
  struct Case {
    int column;
    std::string text;
    std::string first_columns;  // the row's first 6 columns
    std::string last_columns;   // and its last 4
  };
  // From column -1 the letters a and b fall on columns -1 and 0, so c comes first in the row. From
  // column -200 the 200 x's end at column -1, a falls on column 0 and b lands in column 1.
  const Case cases[] = {
      {1, "abc", "abc...", "...."},     {79, "abcdef", "......", "..ab"},
      {-1, "abcdef", "cdef..", "...."}, {-200, std::string(200, 'x') + "abc", "bc....", "...."},
      {81, "abc", "......", "...."},    {0, std::string(90, 'y'), "yyyyyy", "yyyy"},
      {5, "", "......", "...."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.text.size());
    CellGrid text_grid;
    text_grid.put_text(3, c.column, c.text, 0x1E);
    EXPECT_EQ(row_of(text_grid, 3).substr(0, 6), c.first_columns);
    EXPECT_EQ(row_of(text_grid, 3).substr(76), c.last_columns);
    // The rows on either side stay blank: a run that is too long is cut and does not wrap.
    EXPECT_EQ(row_of(text_grid, 2), std::string(80, '.'));
    EXPECT_EQ(row_of(text_grid, 4), std::string(80, '.'));

    // A fill of as many cells lands on the same columns.
    std::string expected = row_of(text_grid, 3);
    std::replace_if(
        expected.begin(), expected.end(), [](char ch) { return ch != '.'; }, '-');
    CellGrid filled_grid;
    filled_grid.fill(3, c.column, static_cast<int>(c.text.size()), kFill);
    EXPECT_EQ(row_of(filled_grid, 3), expected);
  }
}

TEST(CellGridTest, RunsOutsideTheRowsOrOfNoLengthWriteNothing) {
  CellGrid grid = lettered_grid();
  for (int row : {0, 26, -1}) {
    grid.put_text(row, 1, "zzz", 0x1E);
    grid.fill(row, 1, 80, kFill);
  }
  grid.fill(5, 1, 0, kFill);
  grid.fill(5, 1, -3, kFill);
  EXPECT_EQ(first_column(grid), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(grid.at(5, 1), (Cell{'E', 0x07}));
}

}  // namespace
}  // namespace zambro
