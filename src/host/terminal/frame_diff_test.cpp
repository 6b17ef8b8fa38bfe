/*
 * Records each paint call of a frame diff in a list and compares that list with the cells
 * expected. A new diff knows nothing of its device, so the first frame in a test paints the whole
 * grid.
 */
#include "host/terminal/frame_diff.h"

#include <gtest/gtest.h>

#include <vector>

namespace zambro {
namespace {

struct Painted {
  int row;
  int column;
  Cell cell;
  friend bool operator==(const Painted&, const Painted&) = default;
};

// Not a plain query: update() also takes the grid as shown, so a second call with the same grid
// returns an empty list.
std::vector<Painted> paint(FrameDiff& diff, const CellGrid& grid) {
  std::vector<Painted> painted;
  diff.update(grid, [&](int row, int column, const Cell& cell) {
    painted.push_back({row, column, cell});
  });
  return painted;
}

TEST(FrameDiffTest, AnUnknownDevicePaintsEveryCellInReadingOrder) {
  FrameDiff diff;
  EXPECT_FALSE(diff.known());
  CellGrid grid;
  grid.put(1, 2, Cell{'x', 0x1E});
  const std::vector<Painted> painted = paint(diff, grid);
  ASSERT_EQ(painted.size(), std::size_t{CellGrid::kRows} * CellGrid::kColumns);
  EXPECT_EQ(painted[0], (Painted{1, 1, Cell{}}));
  EXPECT_EQ(painted[1], (Painted{1, 2, Cell{'x', 0x1E}}));
  // Row 1 fills indexes 0 to 79, so index 80 opens row 2.
  EXPECT_EQ(painted[80], (Painted{2, 1, Cell{}}));
  EXPECT_EQ(painted.back(), (Painted{25, 80, Cell{}}));
  EXPECT_TRUE(diff.known());
}

TEST(FrameDiffTest, AKnownDevicePaintsOnlyTheCellsThatChanged) {
  FrameDiff diff;
  CellGrid grid;
  grid.put(3, 3, Cell{'a', 0x07});
  paint(diff, grid);
  EXPECT_TRUE(paint(diff, grid).empty());

  // Written before the cell in row 3 but expected after it, since update() walks the grid in
  // reading order.
  grid.put(25, 80, Cell{'z', 0x07});
  grid.put(3, 3, Cell{'a', 0x70});  // the same character in another colour
  grid.put(10, 1, Cell{});          // written, but as it was
  EXPECT_EQ(paint(diff, grid),
            (std::vector<Painted>{{3, 3, Cell{'a', 0x70}}, {25, 80, Cell{'z', 0x07}}}));
  EXPECT_TRUE(paint(diff, grid).empty());
}

TEST(FrameDiffTest, ForgettingPaintsEverythingAgain) {
  FrameDiff diff;
  CellGrid grid;
  paint(diff, grid);
  diff.forget();
  EXPECT_FALSE(diff.known());
  // The grid has not changed, so without forget() this list would be empty.
  EXPECT_EQ(paint(diff, grid).size(), std::size_t{CellGrid::kRows} * CellGrid::kColumns);
}

}  // namespace
}  // namespace zambro
