/*
 * Checks that drawing calls reach the run-end check, that its exception passes through the display
 * to the caller, and that an empty check is harmless.
 */
#include "host/headless_display.h"

#include <gtest/gtest.h>

#include "host/interrupted.h"

namespace zambro {
namespace {

TEST(HeadlessDisplayTest, EveryDrawGivesTheRunEndCheckItsChance) {
  int checks = 0;
  bool run_ended = false;
  HeadlessDisplay display([&] {
    ++checks;
    if (run_ended) throw Interrupted{15};
  });
  CellGrid grid;
  display.changed(grid, Cursor{});
  display.present(grid, Cursor{});
  display.beep();
  // One check each for changed() and present(); beep() adds none.
  EXPECT_EQ(checks, 2);

  // The check holds this flag by reference, so from here on it throws.
  run_ended = true;
  EXPECT_THROW(display.changed(grid, Cursor{}), Interrupted);
  EXPECT_THROW(display.present(grid, Cursor{}), Interrupted);
}

TEST(HeadlessDisplayTest, WithoutACheckTheRunGoesOn) {
  HeadlessDisplay display({});
  CellGrid grid;
  EXPECT_NO_THROW(display.changed(grid, Cursor{}));
  EXPECT_NO_THROW(display.present(grid, Cursor{}));
}

}  // namespace
}  // namespace zambro
