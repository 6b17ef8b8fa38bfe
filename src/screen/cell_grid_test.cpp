#include "screen/cell_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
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

// A grid that moves every cell of a scroll, row by row: what CellGrid must look like.
class CellsMoved {
 public:
  Cell& at(int row, int column) { return rows_[place(row)][place(column)]; }
  void scroll_up(int top, int bottom, Cell fill) {
    std::rotate(rows_.begin() + top - 1, rows_.begin() + top, rows_.begin() + bottom);
    rows_[place(bottom)].fill(fill);
  }
  bool same_as(const CellGrid& grid) {
    for (int row = 1; row <= CellGrid::kRows; ++row) {
      for (int column = 1; column <= CellGrid::kColumns; ++column) {
        if (!(grid.at(row, column) == at(row, column))) return false;
      }
    }
    return true;
  }

 private:
  static std::size_t place(int from_1) { return static_cast<std::size_t>(from_1 - 1); }
  std::array<std::array<Cell, CellGrid::kColumns>, CellGrid::kRows> rows_{};
};

// The grid moves rows' places instead of their cells; against a grid that moves every cell,
// through scrolls of windows of every size that overlap each other, writes between them and
// copies of the grid taken on the way, every cell must stand where moving the cells puts it.
TEST(CellGridTest, ScrollsOfOverlappingWindowsLeaveEveryCellWhereMovingItWould) {
  std::mt19937 random(7);
  const auto between = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  CellGrid grid;
  CellsMoved moved;
  for (int step = 0; step < 5000; ++step) {
    const Cell cell{static_cast<std::uint8_t>(between(0, 255)),
                    static_cast<std::uint8_t>(between(0, 255))};
    const int row = between(1, CellGrid::kRows);
    if (between(1, 3) == 1) {
      const int column = between(1, CellGrid::kColumns);
      grid.put_text(row, column, std::string(3, static_cast<char>(cell.character)), cell.attribute);
      for (int c = column; c < column + 3 && c <= CellGrid::kColumns; ++c) moved.at(row, c) = cell;
    } else {
      const int bottom = between(row, CellGrid::kRows);
      grid.scroll_up(row, bottom, cell);
      moved.scroll_up(row, bottom, cell);
    }
    ASSERT_TRUE(moved.same_as(grid)) << "step " << step;
    if (step % 97 == 0) {
      // A copy is a grid of its own: what is written to it leaves the grid it came from alone.
      CellGrid copy = grid;
      ASSERT_TRUE(moved.same_as(copy));
      copy.scroll_up(1, CellGrid::kRows, kFill);
      copy.fill_row(row, kFill);
      ASSERT_TRUE(moved.same_as(grid));
    }
  }
}

TEST(CellGridTest, GridsAreEqualByTheCellsTheyShowWhereverTheyKeepTheirRows) {
  CellGrid fresh;
  CellGrid scrolled;
  scrolled.scroll_up(1, CellGrid::kRows, Cell{});  // the same blanks, every row in another place
  scrolled.scroll_up(3, 9, Cell{});
  EXPECT_TRUE(scrolled == fresh);
  scrolled.put(9, 80, Cell{' ', 0x70});
  EXPECT_FALSE(scrolled == fresh);
  fresh.put(9, 80, Cell{' ', 0x70});
  EXPECT_TRUE(scrolled == fresh);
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
