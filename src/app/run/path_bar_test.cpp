/*
 * Checks the bar text and the cut flag together over a table of paths, and the filtering of typed
 * cells in a test of its own. The table centres on the limit: 40 characters fill the bar unmarked,
 * while 41 lose their last two to the mark.
 */
#include "app/run/path_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/recording_display.h"

namespace zambro {
namespace {

struct BarCase {
  const char* name;
  std::string path;
  std::string bar;
  bool cut;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kMark(1, static_cast<char>(kCutMark));

const BarCase kBarCases[] = {
    {"Empty", "", std::string(40, ' '), false},
    {"ShortUpperCased", "c:\\x.dat", "C:\\X.DAT" + std::string(32, ' '), false},
    {"HighCharactersKept", "\x82t\xe9", "\x82T\xe9" + std::string(37, ' '), false},
    {"FortyFillTheBarUncut", std::string(40, 'a'), std::string(40, 'A'), false},
    {"FortyOneCutWithMark", std::string(41, 'a'), std::string(39, 'A') + kMark, true},
    {"LongestCutWithMark", std::string(255, 'b'), std::string(39, 'B') + kMark, true},
};

class PathBarTest : public testing::TestWithParam<BarCase> {};

TEST_P(PathBarTest, ShowsThePathUpperCasedOnFortyColumns) {
  const BarCase& c = GetParam();
  EXPECT_EQ(path_bar_text(c.path), c.bar);
  EXPECT_EQ(path_is_cut(c.path), c.cut);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathBarTest, testing::ValuesIn(kBarCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The bar ends before column 25 + 40 = 65, so 24 and 65 are the nearest misses on its row. The
// cells left over keep the order they were added in.
TEST(PathBarTest, TheTypingOutsideTheBarIsTheTypedCellsOffItsRowOrColumns) {
  CellGrid grid;
  RecordingDisplay display;
  const TextScreen screen(grid, display);
  TypedCells typed;
  // On the bar's row before, on and after the bar, and on the row below it.
  for (const CellPosition cell : {CellPosition{10, 24}, CellPosition{10, 25}, CellPosition{10, 64},
                                  CellPosition{10, 65}, CellPosition{11, 1}}) {
    typed.add(screen, cell);
  }
  EXPECT_EQ(typing_outside_bar(typed, 10),
            (std::vector<CellPosition>{{10, 24}, {10, 65}, {11, 1}}));
}

}  // namespace
}  // namespace zambro
