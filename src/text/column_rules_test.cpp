/*
 * Runs tab_move over a table of columns, tab arguments and stop widths, and compares each field of
 * the result with values written out by hand.
 */
#include "text/column_rules.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

TEST(ColumnRulesTest, ATabGoesToItsStopOrEndsTheLineFirst) {
  struct Case {
    const char* what;
    // `column` counts from 0 but `n` from 1, so a tab to 30 reaches 29.
    int column, n, stops;
    TabMove move;
  };
  // For n = 300 with 255 stops the target is 299 % 255 = 44, which is 34 blanks on from column 10.
  const Case cases[] = {
      {"forward", 15, 30, 80, {false, 14, 29}},
      {"to the column already reached", 29, 30, 80, {false, 0, 29}},
      {"behind the column: a new line, then blanks", 35, 30, 80, {true, 29, 29}},
      {"to 1, to 0 and below: the line's first column", 4, 0, 80, {true, 0, 0}},
      {"below 1 from the first column: nothing", 0, -7, 255, {false, 0, 0}},
      {"stops repeat: 81 is the screen's 1", 0, 81, 80, {false, 0, 0}},
      {"stops repeat: 300 is a file's 45", 10, 300, 255, {false, 34, 44}},
      {"a full screen row has passed every stop", 80, 80, 80, {true, 79, 79}},
      {"a file's column 255 has passed every stop", 255, 255, 255, {true, 254, 254}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TabMove move = tab_move(c.column, c.n, c.stops);
    EXPECT_EQ(move.ends_line, c.move.ends_line);
    EXPECT_EQ(move.blanks, c.move.blanks);
    EXPECT_EQ(move.column_reached, c.move.column_reached);
  }
}

}  // namespace
}  // namespace zambro
