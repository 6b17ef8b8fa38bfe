#include "host/line_mode_display.h"

#include <gtest/gtest.h>

#include <string>

#include "host/interrupted.h"
#include "host/line_mode_keys.h"
#include "host/terminal/screen_dump.h"
#include "testing/scripted_keys.h"

namespace zambro {
namespace {

struct Rig {
  Rig() : display([this](std::string_view bytes) { out += bytes; }, {}) {}

  void write(int row, int column, std::string_view text) { grid.put_text(row, column, text, 0x1E); }
  // A field waits at (row, column), then takes its line.
  void field(int row, int column) {
    display.changed(grid, Cursor{row, column, true, CursorShape::kUnderline});
    display.present(grid, Cursor{row, column + 3, true, CursorShape::kUnderline});
    display.changed(grid, Cursor{row, column + 3, false, CursorShape::kUnderline});
  }

  CellGrid grid;
  std::string out;
  LineModeDisplay display;
};

// Each field's label is its prompt, once per entry however often the field is drawn. A retry
// below a refused line says why, and asks with the same label; the label of a row that the
// reason overwrote is still the prompt of its field.
TEST(LineModeDisplayTest, AsksForEachFieldByItsLabel) {
  Rig rig;
  rig.write(3, 18, "ZAMBRO title");
  rig.write(9, 5, "Local Control DAT:");
  rig.write(10, 5, " Host Control DAT:");
  rig.write(11, 5, " RNET Config File:");
  rig.display.present(rig.grid, Cursor{});
  EXPECT_EQ(rig.out, "");
  rig.field(9, 25);
  EXPECT_EQ(rig.out, "Local Control DAT: ");
  rig.write(11, 1, "Redo from start");
  rig.field(12, 1);
  rig.field(10, 25);
  rig.field(11, 25);
  EXPECT_EQ(rig.out,
            "Local Control DAT: Redo from start\nLocal Control DAT: Host Control DAT: RNET Config "
            "File: ");
  EXPECT_EQ(rig.out.find('\x1b'), std::string::npos);
}

TEST(LineModeDisplayTest, FinishWritesTheFinalScreenAsTextAfterAnEmptyLine) {
  Rig rig;
  rig.write(24, 21, "CONTROL.DAT comparision in COMPARE.RPT");
  rig.display.beep();
  rig.display.present(rig.grid, Cursor{});
  rig.display.finish();
  EXPECT_EQ(rig.out, "\n" + dump_text(rig.grid));
}

TEST(LineModeDisplayTest, EveryDrawGivesTheRunEndCheckItsChance) {
  bool ended = false;
  LineModeDisplay display([](std::string_view) {},
                          [&] {
                            if (ended) throw Interrupted{2};
                          });
  CellGrid grid;
  display.changed(grid, Cursor{});
  ended = true;
  EXPECT_THROW(display.changed(grid, Cursor{}), Interrupted);
  EXPECT_THROW(display.present(grid, Cursor{}), Interrupted);
}

TEST(LineModeKeysTest, TheKeyWaitDoesNotWaitAndEverythingElseIsPassedOn) {
  ScriptedKeys scripted({Key{KeyKind::kCharacter, 'a'}}, 1);
  LineModeKeys keys(scripted);
  keys.wait_for_key_press();
  EXPECT_EQ(scripted.wait_count(), 0);
  EXPECT_TRUE(keys.break_pending());
  EXPECT_EQ(keys.read_key(), (Key{KeyKind::kCharacter, 'a'}));
}

}  // namespace
}  // namespace zambro
