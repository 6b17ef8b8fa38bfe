/*
 * Calls check_for_break twice on one screen and one key script, first with no break pending and
 * then with one, so the effects of the second call stand out against the quiet first.
 */
#include "screen/break_check.h"

#include <gtest/gtest.h>

#include "screen/broken.h"
#include "testing/grid_text.h"
#include "testing/recording_display.h"
#include "testing/scripted_keys.h"

namespace zambro {
namespace {

TEST(BreakCheck, BreakWritesBreakDropsTheTypeaheadAndEndsTheRun) {
  CellGrid grid;
  RecordingDisplay display;
  TextScreen screen(grid, display);
  screen.set_print_position(20, 1);
  ScriptedKeys keys({}, 2);
  check_for_break(screen, keys);  // nothing typed yet
  EXPECT_EQ(trimmed_row(grid, 20), "");
  EXPECT_EQ(keys.discard_count(), 0);
  EXPECT_THROW(check_for_break(screen, keys), Broken);
  EXPECT_EQ(trimmed_row(grid, 20), "*Break*");
  EXPECT_EQ(keys.discard_count(), 1);
  // Each call asked exactly once, the quiet one included.
  EXPECT_EQ(keys.break_checks(), 2);
}

}  // namespace
}  // namespace zambro
