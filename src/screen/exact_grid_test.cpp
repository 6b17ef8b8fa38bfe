// The grid that a display is given is exactly what the screen shows, at every change. A screen
// takes random calls on a display that compares the grid it is given, at every changed() and
// present(), with a second screen that takes the same calls but prints every line item by item
// (tab_to_column, print_item, new_line), the straightforward way that print_line is defined.
// Lines like the report's make up most of the calls, the plain ones printed through
// print_plain_line as the comparison prints them, in runs long enough to scroll the window many
// times over; some hold control characters or are too long for the row, and every other call of
// the screen comes in between, legal and not. The print position, the cursor, the scroll count,
// the beeps and the outcome of every call must agree too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "screen/text_screen.h"
#include "testing/fault_testing.h"
#include "testing/recording_display.h"

namespace zambro {
namespace {

// Compares every grid it is given with the reference grid, which the test brings up to date
// before each call.
class ComparingDisplay final : public Display {
 public:
  explicit ComparingDisplay(const CellGrid& reference) : reference_(reference) {}
  void changed(const CellGrid& grid, const Cursor& given) override { look(grid, given); }
  void present(const CellGrid& grid, const Cursor& given) override {
    look(grid, given);
    ++presents;
  }
  void beep() override { ++beeps; }

  Cursor cursor;
  long grids_seen = 0;
  long grids_differing = 0;
  int presents = 0;
  int beeps = 0;

 private:
  void look(const CellGrid& grid, const Cursor& given) {
    cursor = given;
    ++grids_seen;
    if (!(grid == reference_)) ++grids_differing;
  }
  const CellGrid& reference_;
};

// The screen under test, and the reference that prints item by item.
struct Rigs {
  CellGrid reference_grid;
  RecordingDisplay reference_display;
  TextScreen reference{reference_grid, reference_display};
  CellGrid grid;
  ComparingDisplay display{reference_grid};
  TextScreen screen{grid, display};
};

// Random calls on a screen, from one seed: mostly lines like the report's (most of them plain),
// some with control characters or too long for the row, and every other call of the screen,
// legal and not.
class CallMaker {
 public:
  // One call in `other_calls_one_in` is not a print_line: the runs of lines are short or long.
  CallMaker(unsigned seed, int other_calls_one_in)
      : random_(seed), other_calls_one_in_(other_calls_one_in) {}

  bool other_call() { return one_in(other_calls_one_in_); }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool one_in(int n) { return between(1, n) == 1; }

  std::string text(int longest) {
    std::string text(static_cast<std::size_t>(between(0, longest)), ' ');
    for (char& c : text) c = static_cast<char>(between(33, 255));
    if (one_in(12) && !text.empty()) {
      // Control characters, and bytes below 32 that are plain glyphs (0, 8, 27).
      static constexpr char kLow[] = {0, 7, 8, 9, 10, 11, 12, 13, 27, 28, 29, 30, 31};
      text[static_cast<std::size_t>(between(0, static_cast<int>(text.size()) - 1))] =
          kLow[between(0, static_cast<int>(sizeof kLow) - 1)];
    }
    return text;
  }

  // The pieces of a line; their texts live in `texts`.
  std::vector<TabbedItem> line(std::vector<std::string>& texts) {
    texts.clear();
    std::vector<TabbedItem> items;
    const bool report_like = !one_in(4);
    const int count = report_like ? 4 : between(0, 10);
    for (int i = 0; i < count; ++i) {
      const int longest = one_in(20) ? 90 : (i % 2 == 0 ? 20 : 11);
      texts.push_back(text(longest));
    }
    static constexpr int kReportColumns[] = {0, 30, 40, 70};
    for (int i = 0; i < count; ++i) {
      const int column = report_like ? kReportColumns[i] : (one_in(3) ? 0 : between(0, 170));
      items.push_back({column, texts[static_cast<std::size_t>(i)]});
    }
    return items;
  }

 private:
  std::mt19937 random_;
  int other_calls_one_in_;
};

void print_item_by_item(TextScreen& screen, std::span<const TabbedItem> items) {
  for (const TabbedItem& item : items) {
    if (item.column != 0) screen.tab_to_column(item.column);
    screen.print_item(item.text);
  }
  screen.new_line();
}

void expect_same_state(const Rigs& rigs, const std::string& where) {
  const TextScreen& a = rigs.screen;
  const TextScreen& b = rigs.reference;
  ASSERT_EQ(rigs.display.grids_differing, 0) << where;
  ASSERT_EQ(a.print_row(), b.print_row()) << where;
  ASSERT_EQ(a.print_column(), b.print_column()) << where;
  ASSERT_EQ(a.scroll_count(), b.scroll_count()) << where;
  ASSERT_EQ(a.text_attribute(), b.text_attribute()) << where;
  ASSERT_EQ(a.window_top(), b.window_top()) << where;
  ASSERT_EQ(a.window_bottom(), b.window_bottom()) << where;
  const Cursor& shown = rigs.display.cursor;
  const Cursor& expected = rigs.reference_display.cursor;
  ASSERT_EQ(shown.row, expected.row) << where;
  ASSERT_EQ(shown.column, expected.column) << where;
  ASSERT_EQ(shown.visible, expected.visible) << where;
  ASSERT_EQ(shown.shape, expected.shape) << where;
  ASSERT_EQ(rigs.display.beeps, rigs.reference_display.beeps) << where;
  ASSERT_EQ(rigs.display.presents, rigs.reference_display.presents) << where;
  ASSERT_TRUE(rigs.grid == rigs.reference_grid) << where;
}

// Whether a line call printed a plain line from column 1, the plain path's own case.
struct CallSeen {
  bool plain_from_column_1 = false;
};

// One random call, first on the reference and then on the screen under test, with the same
// arguments; a fault must come from both.
CallSeen call_both(CallMaker& make, Rigs& rigs) {
  std::vector<std::string> texts;
  const std::vector<TabbedItem> items = make.line(texts);
  const std::string text = make.text(make.one_in(10) ? 100 : 12);
  const int a = make.between(-1, 27);
  const int b = make.between(-1, 82);
  const int foreground = make.one_in(8) ? 32 : a % 32;
  const int kind = make.other_call() ? make.between(1, 14) : 0;
  // Now and then a plain line through print_line too, which must come to the same.
  const bool plain = plain_line(items) && !make.one_in(5);
  CallSeen seen;
  if (kind == 0) seen.plain_from_column_1 = plain && rigs.screen.print_column() == 1;
  const auto call = [&](TextScreen& screen, bool reference) {
    switch (kind) {
      case 0:
        if (reference) {
          print_item_by_item(screen, items);
        } else if (plain) {
          screen.print_plain_line(items);
        } else {
          screen.print_line(items);
        }
        break;
      case 1:
        screen.locate(a, b);
        break;
      case 2:
        screen.set_colour(foreground, b % 16);
        break;
      case 3:
        screen.clear_screen();
        break;
      case 4:
        screen.console_write(text + "\r\n");
        break;
      case 5:
        screen.set_print_window(a, a + b % 12);
        break;
      case 6:
        screen.beep();
        break;
      case 7:
        screen.new_line();
        break;
      case 8:
        screen.put_character(static_cast<std::uint8_t>(b + 40));
        break;
      case 9:
        screen.print_item(text);
        break;
      case 10:
        screen.tab_to_column(b);
        break;
      case 11:
        screen.set_print_position(std::clamp(a, 1, 25), std::clamp(b, 1, 81));
        break;
      case 12:
        screen.show_cursor(b % 2 == 0 ? CursorShape::kBlock : CursorShape::kUnderline);
        break;
      case 13:
        screen.hide_cursor();
        break;
      default:
        screen.present();
        break;
    }
  };
  const std::optional<Fault> reference_fault = fault_raised_by([&] { call(rigs.reference, true); });
  const std::optional<Fault> fault = fault_raised_by([&] { call(rigs.screen, false); });
  EXPECT_EQ(fault.has_value(), reference_fault.has_value()) << "call " << kind;
  return seen;
}

TEST(ExactGridTest, EveryGridGivenToTheDisplayIsTheScreenItemByItem) {
  int plain_lines = 0;
  long grids_seen = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    CallMaker make(seed, std::array{3, 12, 40}[seed % 3]);
    Rigs rigs;
    // A screen as the run has it: the window of the result rows, or one of any other size.
    const int top = seed % 2 == 0 ? 15 : make.between(1, 25);
    const int bottom = seed % 2 == 0 ? 23 : make.between(top, 25);
    const std::string hashes(static_cast<std::size_t>(seed) * 37, '#');
    // Each call on the reference first, so that the display compares with its outcome.
    for (TextScreen* screen : {&rigs.reference, &rigs.screen}) {
      screen->set_colour(static_cast<int>(seed % 16), static_cast<int>(seed % 8));
    }
    for (TextScreen* screen : {&rigs.reference, &rigs.screen})
      screen->set_print_window(top, bottom);
    for (TextScreen* screen : {&rigs.reference, &rigs.screen}) screen->console_write(hashes);
    for (TextScreen* screen : {&rigs.reference, &rigs.screen})
      screen->set_print_window(top, bottom);
    for (int step = 0; step < 3000; ++step) {
      if (call_both(make, rigs).plain_from_column_1) ++plain_lines;
      expect_same_state(rigs, "seed " + std::to_string(seed) + " step " + std::to_string(step));
      if (testing::Test::HasFailure()) return;
    }
    grids_seen += rigs.display.grids_seen;
  }
  // Plain lines did go the plain path many times, and the display saw the grids, or this test
  // proved nothing.
  EXPECT_GT(plain_lines, 30000);
  EXPECT_GT(grids_seen, 100000);
}

}  // namespace
}  // namespace zambro
