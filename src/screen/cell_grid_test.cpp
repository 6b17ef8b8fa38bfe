#include "screen/cell_grid.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

constexpr Cell kFill{'-', 0x1E};

// Row r holds the letter 'A' + r - 1.
CellGrid LetteredGrid() {
  CellGrid grid;
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    grid.fill_row(row, Cell{static_cast<std::uint8_t>('A' + row - 1), 0x07});
  }
  return grid;
}

std::string FirstColumn(const CellGrid& grid) {
  std::string letters;
  for (int row = 1; row <= CellGrid::kRows; ++row) letters += grid.at(row, 1).character;
  return letters;
}

TEST(CellGridTest, ScrollUpMovesOnlyTheRowsGivenAndClampsToTheGrid) {
  struct Case {
    int top, bottom;
    const char* first_column;
  };
  const Case cases[] = {
      {1, 25, "BCDEFGHIJKLMNOPQRSTUVWXY-"},  {15, 23, "ABCDEFGHIJKLMNPQRSTUVW-XY"},
      {10, 10, "ABCDEFGHI-KLMNOPQRSTUVWXY"}, {-3, 40, "BCDEFGHIJKLMNOPQRSTUVWXY-"},
      {6, 5, "ABCDEFGHIJKLMNOPQRSTUVWXY"},   {26, 30, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << "-" << c.bottom);
    CellGrid grid = LetteredGrid();
    grid.scroll_up(c.top, c.bottom, kFill);
    EXPECT_EQ(FirstColumn(grid), c.first_column);
  }
}

TEST(CellGridTest, WritesOutsideTheGridAreIgnored) {
  CellGrid grid = LetteredGrid();
  for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}, {-1, -1}}) {
    grid.put(row, column, kFill);
    grid.put_character(row, column, '-');
  }
  for (int row : {0, 26, -1}) grid.fill_row(row, kFill);
  EXPECT_EQ(FirstColumn(grid), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(grid.at(1, 80), (Cell{'A', 0x07}));
}

}  // namespace
}  // namespace zambro
