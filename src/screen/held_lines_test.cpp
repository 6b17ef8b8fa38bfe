// The held lines against eager drawing: two screens take the same random calls, one on a
// display that reads the grid on every change (so it draws every line at once) and one on a
// display that reads it on some changes only, or never (so it holds what it may between them,
// as between a terminal's frames). Wherever the screen can be observed (the print position,
// the cursor and scroll count after every call, the grid that a change, present() and grid()
// give to be read, and the outcome of every call) both must agree cell for cell.
#include "screen/held_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "screen/text_screen.h"
#include "testing/fault_testing.h"
#include "testing/grid_text.h"

namespace zambro {
namespace {

// Reads the grid on a change when it last said it would: each answer is drawn at random, one
// in `reads_one_in` (1: always, 0: never), as a terminal's frame falls due now and then.
class ObservingDisplay final : public Display {
 public:
  ObservingDisplay(int reads_one_in, unsigned seed) : reads_one_in_(reads_one_in), random_(seed) {}
  void changed(const CellGrid& grid, const Cursor& given) override {
    cursor = given;
    if (!would_read_) return;
    last_read = grid;
    ++reads;
  }
  void present(const CellGrid& grid, const Cursor& given) override {
    cursor = given;
    presented.push_back(grid);
  }
  void beep() override { ++beeps; }
  bool reads_grid_on_change() const override {
    would_read_ =
        reads_one_in_ != 0 && std::uniform_int_distribution<int>(1, reads_one_in_)(random_) == 1;
    return would_read_;
  }

  Cursor cursor;
  std::vector<CellGrid> presented;
  CellGrid last_read;
  long reads = 0;
  int beeps = 0;

 private:
  int reads_one_in_;
  mutable std::mt19937 random_;
  mutable bool would_read_ = true;
};

struct Rig {
  explicit Rig(int reads_one_in, unsigned seed = 0) : display(reads_one_in, seed) {}
  CellGrid grid;
  ObservingDisplay display;
  TextScreen screen{grid, display};
};

// Random calls on a screen, from one seed: mostly lines like the report's (that may be held),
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

void expect_same_state(Rig& lazy, Rig& eager, const std::string& where) {
  ASSERT_EQ(lazy.screen.print_row(), eager.screen.print_row()) << where;
  ASSERT_EQ(lazy.screen.print_column(), eager.screen.print_column()) << where;
  ASSERT_EQ(lazy.screen.scroll_count(), eager.screen.scroll_count()) << where;
  ASSERT_EQ(lazy.screen.text_attribute(), eager.screen.text_attribute()) << where;
  ASSERT_EQ(lazy.screen.window_top(), eager.screen.window_top()) << where;
  ASSERT_EQ(lazy.screen.window_bottom(), eager.screen.window_bottom()) << where;
  const Cursor& a = lazy.display.cursor;
  const Cursor& b = eager.display.cursor;
  ASSERT_EQ(a.row, b.row) << where;
  ASSERT_EQ(a.column, b.column) << where;
  ASSERT_EQ(a.visible, b.visible) << where;
  ASSERT_EQ(a.shape, b.shape) << where;
  ASSERT_EQ(lazy.display.beeps, eager.display.beeps) << where;
  ASSERT_EQ(lazy.display.presented.size(), eager.display.presented.size()) << where;
  if (!lazy.display.presented.empty()) {
    ASSERT_EQ(cells_differing(lazy.display.presented.back(), eager.display.presented.back()), 0)
        << where;
  }
}

// One random call on both screens, with the same arguments; a fault must come from both.
// Answers whether the lazy screen's grid object lagged behind before the call.
bool call_both(CallMaker& make, Rig& lazy, Rig& eager) {
  const bool lagging = cells_differing(lazy.grid, eager.grid) != 0;
  std::vector<std::string> texts;
  const std::vector<TabbedItem> items = make.line(texts);
  const std::string text = make.text(make.one_in(10) ? 100 : 12);
  const int a = make.between(-1, 27);
  const int b = make.between(-1, 82);
  const int foreground = make.one_in(8) ? 32 : a % 32;
  const int kind = make.other_call() ? make.between(1, 15) : 0;
  const auto call = [&](TextScreen& screen) {
    switch (kind) {
      case 0:
        screen.print_line(items);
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
      case 14:
        screen.present();
        break;
      default:
        (void)screen.grid();
        break;
    }
  };
  const long reads_before = lazy.display.reads;
  const std::optional<Fault> lazy_fault = fault_raised_by([&] { call(lazy.screen); });
  const std::optional<Fault> eager_fault = fault_raised_by([&] { call(eager.screen); });
  EXPECT_EQ(lazy_fault.has_value(), eager_fault.has_value()) << "call " << kind;
  // A change that the display reads shows every line printed so far.
  if (lazy.display.reads != reads_before) {
    EXPECT_EQ(cells_differing(lazy.display.last_read, eager.grid), 0) << "read in call " << kind;
  }
  // Every call but print_line draws the held lines first.
  if (kind != 0) {
    EXPECT_EQ(cells_differing(lazy.grid, eager.grid), 0) << "after call " << kind;
  }
  return lagging;
}

TEST(HeldLinesTest, EveryObservedScreenEqualsEagerDrawing) {
  int lagging_calls = 0;
  int reads_while_lagging = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    CallMaker make(seed, std::array{3, 12, 40}[seed % 3]);
    // A display that never reads on a change, or one that reads on every second or 30th.
    Rig lazy(std::array{0, 2, 30, 0}[seed % 4], seed);
    Rig eager(1);
    // A screen as the run has it: the window of the result rows, or one of any other size.
    const int top = seed % 2 == 0 ? 15 : make.between(1, 25);
    const int bottom = seed % 2 == 0 ? 23 : make.between(top, 25);
    for (Rig* rig : {&lazy, &eager}) {
      rig->screen.set_colour(static_cast<int>(seed % 16), static_cast<int>(seed % 8));
      rig->screen.set_print_window(top, bottom);
      rig->screen.console_write(std::string(static_cast<std::size_t>(seed) * 37, '#'));
      rig->screen.set_print_window(top, bottom);
    }
    for (int step = 0; step < 3000; ++step) {
      const long reads_before = lazy.display.reads;
      if (call_both(make, lazy, eager)) {
        ++lagging_calls;
        if (lazy.display.reads != reads_before) ++reads_while_lagging;
      }
      expect_same_state(lazy, eager,
                        "seed " + std::to_string(seed) + " step " + std::to_string(step));
      if (testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(cells_differing(lazy.screen.grid(), eager.screen.grid()), 0) << "seed " << seed;
  }
  // The lazy screen did hold lines back, and some changes were read while it held lines, or
  // this test proved nothing.
  EXPECT_GT(lagging_calls, 1000);
  EXPECT_GT(reads_while_lagging, 100);
}

TEST(HeldLinesTest, KeepsTheLastLinesOldestFirst) {
  HeldLines held;
  const std::string texts[] = {"one", "two", "three", "four"};
  for (const std::string& text : texts) {
    const TabbedItem line[] = {{0, text}, {30, "#"}};
    EXPECT_EQ(held.stage(line, 3), text + "#");
    held.hold_staged();
  }
  // A line staged and not held takes the place of none of the kept ones.
  const TabbedItem left[] = {{0, "left"}};
  (void)held.stage(left, 3);
  EXPECT_EQ(held.count(), 4);
  std::vector<std::string> seen;
  held.for_each_kept([&](std::span<const TabbedItem> items) {
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].column, 30);
    seen.push_back(std::string(items[0].text) + std::string(items[1].text));
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"two#", "three#", "four#"}));

  held.clear();
  EXPECT_TRUE(held.empty());
  const TabbedItem none[] = {{0, "gone"}};
  (void)held.stage(none, 0);
  held.hold_staged();  // a window of one row keeps nothing, but counts
  EXPECT_EQ(held.count(), 1);
  held.for_each_kept([](std::span<const TabbedItem>) { ADD_FAILURE(); });
}

TEST(HeldLinesTest, LinesStagedAsViewsKeepTheirPlaceAmongCopiedOnes) {
  HeldLines held;
  const std::string lasting[] = {"kept where it is", "also"};
  std::string passing = "copied";
  const TabbedItem viewed[] = {{0, lasting[0]}, {40, lasting[1]}};
  const TabbedItem copied[] = {{0, passing}};
  held.stage_views(viewed, 2);
  held.hold_staged();
  (void)held.stage(copied, 2);
  held.hold_staged();
  passing = "changed";  // a copied line no longer needs its texts
  held.stage_views(viewed, 2);
  held.hold_staged();
  std::vector<std::string> seen;
  held.for_each_kept([&](std::span<const TabbedItem> items) {
    std::string line;
    for (const TabbedItem& item : items)
      line += std::to_string(item.column) + std::string(item.text);
    seen.push_back(line);
    if (items.size() == 2) {
      EXPECT_EQ(items[0].text.data(), lasting[0].data());
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"0copied", "0kept where it is40also"}));
}

}  // namespace
}  // namespace zambro
