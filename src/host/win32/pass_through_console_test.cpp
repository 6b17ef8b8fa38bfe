#include "host/win32/pass_through_console.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

TEST(PassThroughConsole, AFrameBeginsWithItsCursorPlacedOnlyBeforeAnythingMovesIt) {
  const struct {
    const char* bytes;
    bool placed;
  } cases[] = {
      {"\x1b[9;25HLOC", true},
      {"\x1b[H\x1b[2J", true},
      {"\x1b[0m\x1b[?25l\x1b[?2004l\x1b[4 q\x1b[1;1Hx", true},
      {"x\x1b[1;1H", false},        // a glyph first, where the cursor stood
      {"\x1b[2J\x1b[H", false},     // erased before the move
      {"\x1b[5C\x1b[1;1H", false},  // moved by another sequence
      {"\r\x1b[1;1H", false},
      {"\x1b[0m", false},    // no placement at all
      {"\x1b[12;3", false},  // cut short
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(begins_with_cursor_placement(c.bytes), c.placed) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace zambro
