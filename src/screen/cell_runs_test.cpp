#include "screen/cell_runs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace zambro {
namespace {

constexpr Cell kAround{'#', 0x5A};

// Every length across the size classes of both runs and past their loops, at every offset in
// a word: the run's cells are exactly as asked and nothing beside the run changes.
TEST(CellRunsTest, RunsWriteExactlyTheirCellsAndNothingBeside) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += static_cast<char>(i % 2 == 0 ? 'a' + i % 26 : 0xB0 + i);
  for (std::size_t count = 0; count <= 40; ++count) {
    for (std::size_t offset = 0; offset < 8; ++offset) {
      SCOPED_TRACE(testing::Message() << count << " at " << offset);
      std::array<Cell, 64> filled;
      filled.fill(kAround);
      std::array<Cell, 64> put = filled;
      fill_cells(filled.data() + offset, count, Cell{' ', 0x1E});
      put_characters(put.data() + offset, std::string_view(text).substr(0, count), 0x71);
      for (std::size_t i = 0; i < filled.size(); ++i) {
        const bool inside = i >= offset && i < offset + count;
        const Cell blank{' ', 0x1E};
        EXPECT_EQ(filled[i], inside ? blank : kAround) << i;
        const Cell character{static_cast<std::uint8_t>(inside ? text[i - offset] : 0), 0x71};
        EXPECT_EQ(put[i], inside ? character : kAround) << i;
      }
    }
  }
}

}  // namespace
}  // namespace zambro
