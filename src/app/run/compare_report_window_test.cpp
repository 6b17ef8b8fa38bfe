// The result window drawn lazily against drawing every row: the same random lists and
// configurations (control characters and long texts in names and numbers, rows that do not fit
// the window's row, faults at random rows, breaks between rows) go through the comparison once
// on a screen whose display reads the grid on every change (so every row is drawn at once) and
// once on one whose display does not (so the screen holds the rows it may). The report, the
// outcome, the grid cell for cell, the print position, the scroll count and the cursor must be
// the same, between rows where a frame could be drawn and however the comparison ends.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/run/compare_report.h"
#include "testing/configuration_builder.h"
#include "testing/grid_text.h"
#include "testing/report_fixture.h"

namespace zambro {
namespace {

// Everything random about one comparison, drawn from one seed.
class RunMaker {
 public:
  explicit RunMaker(unsigned seed) : random_(seed) {}

  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool one_in(int n) { return between(1, n) == 1; }

  // Mostly a name as lists have them; now and then one with a control character, or too
  // long for its column, or for the row.
  std::string name() {
    const int length = one_in(15) ? between(16, 100) : between(0, 15);
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(between(32, 255));
    if (one_in(20)) add_low_byte(text);
    return text;
  }
  // A number line: mostly plain digits with blanks around, sometimes longer than its column or
  // with a control character.
  std::string number_line(int n) {
    std::string text = std::to_string(n);
    if (one_in(10)) text += std::string(static_cast<std::size_t>(between(1, 40)), '7');
    if (one_in(40)) add_low_byte(text);
    if (one_in(4)) text = " " + text + "  ";
    return text;
  }
  // A control character, or a byte below 32 that is a plain glyph (0, 8, 27).
  void add_low_byte(std::string& text) {
    if (text.empty()) return;
    static constexpr char kLow[] = {7, 9, 10, 11, 12, 13, 28, 29, 30, 31, 0, 8, 27};
    text[static_cast<std::size_t>(between(0, static_cast<int>(text.size()) - 1))] =
        kLow[between(0, static_cast<int>(sizeof kLow) - 1)];
  }
  void fill(ConferenceTable& table) {
    for (int n = 0; n <= 60; ++n) {
      if (!one_in(4)) {
        table.store(static_cast<ConferenceNumber>(n), {number_line(n), name()});
      }
    }
  }
  std::string configuration() {
    ConfigurationBuilder config;
    const int lines = between(0, 400);
    for (int i = 0; i < lines; ++i) {
      if (one_in(10)) {
        config.line("; a comment");
      } else if (one_in(30)) {
        config.convert_without_host(std::to_string(between(0, 70)));
      } else {
        config.convert(between(0, 70), between(0, 70));
      }
    }
    return config.bytes();
  }

 private:
  std::mt19937 random_;
};

// How a comparison ends, as far as the test can tell them apart.
struct Ending {
  std::string fault;  // the fault's message, "" for none
  std::string fault_at_close;
  bool stopped = false;
  friend bool operator==(const Ending&, const Ending&) = default;
};

struct Stop {};

// One side of the comparison: its own files, screen and display.
struct Side : ReportFixture {
  // What the screen showed at each call between rows: as read through the screen (exact), and
  // the grid object itself at that moment (which may lag while rows are held).
  std::vector<CellGrid> seen_between_rows;
  std::vector<CellGrid> grid_between_rows;
};

struct Plan {
  std::string configuration;
  std::optional<std::size_t> read_fault_after;
  std::optional<std::size_t> report_capacity;
  int stop_at_call = 0;  // 0: no stop
  bool look_between_rows = false;
  int foreground = 7;
  int background = 0;
};

Ending run_side(Side& side, const RunMaker& maker_copy, const Plan& plan) {
  RunMaker maker = maker_copy;
  maker.fill(side.record.local.table);
  maker.fill(side.record.host.table);
  side.files.add_file("rnet.cfg", plan.configuration);
  side.record.config_path.name = PathName::typed("rnet.cfg");
  if (plan.read_fault_after)
    side.files.fail_read("rnet.cfg", "Device I/O error", *plan.read_fault_after);
  if (plan.report_capacity) {
    side.files.add_file("compare.rpt", "");
    side.files.set_capacity("compare.rpt", *plan.report_capacity);
  }
  // A screen as the run leaves it before the comparison: text above and in the window.
  for (int row = 1; row <= 25; ++row) {
    side.grid.fill_row(row, Cell{static_cast<std::uint8_t>('a' + row), 0x1E});
  }
  side.screen.set_colour(plan.foreground, plan.background);
  int calls = 0;
  Ending ending;
  try {
    compare_and_report(side.screen, side.channels, side.record, [&] {
      side.grid_between_rows.push_back(side.grid);
      if (plan.look_between_rows) side.seen_between_rows.push_back(side.screen.grid());
      if (++calls == plan.stop_at_call) throw Stop{};
    });
  } catch (const Fault& fault) {
    ending.fault = fault.message();
  } catch (const Stop&) {
    ending.stopped = true;
  }
  // The report's last block goes out at the close; a full disk may refuse it there.
  try {
    side.channels.close_all();
  } catch (const Fault& fault) {
    ending.fault_at_close = fault.message();
  }
  return ending;
}

void expect_same_screens(const std::vector<CellGrid>& a, const std::vector<CellGrid>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(cells_differing(a[i], b[i]), 0) << i;
}

TEST(CompareReportWindowTest, HeldRowsLeaveTheScreenAsDrawingEveryRow) {
  int calls_with_rows_held = 0;
  int faults = 0;
  for (unsigned seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunMaker maker(seed);
    Plan plan;
    plan.configuration = RunMaker(seed + 1000).configuration();
    if (maker.one_in(4)) {
      plan.read_fault_after = static_cast<std::size_t>(maker.between(0, 8000));
    } else if (maker.one_in(4)) {
      plan.report_capacity = static_cast<std::size_t>(maker.between(0, 20000));
    } else if (maker.one_in(3)) {
      plan.stop_at_call = maker.between(1, 6);
    }
    plan.look_between_rows = maker.one_in(2);
    plan.foreground = maker.between(0, 31);
    plan.background = maker.between(0, 15);

    Side eager;
    Side lazy;
    lazy.display.reads_grid = false;
    const RunMaker lists(seed + 2000);
    const Ending eager_ending = run_side(eager, lists, plan);
    const Ending lazy_ending = run_side(lazy, lists, plan);

    ASSERT_EQ(lazy_ending, eager_ending);
    if (!eager_ending.fault.empty()) ++faults;
    EXPECT_EQ(lazy.report(), eager.report());
    EXPECT_EQ(cells_differing(lazy.grid, eager.grid), 0);
    EXPECT_EQ(lazy.screen.print_row(), eager.screen.print_row());
    EXPECT_EQ(lazy.screen.print_column(), eager.screen.print_column());
    EXPECT_EQ(lazy.screen.scroll_count(), eager.screen.scroll_count());
    EXPECT_EQ(lazy.display.changes, eager.display.changes);
    EXPECT_EQ(lazy.display.cursor.row, eager.display.cursor.row);
    EXPECT_EQ(lazy.display.cursor.column, eager.display.cursor.column);
    expect_same_screens(lazy.seen_between_rows, eager.seen_between_rows);
    ASSERT_EQ(lazy.grid_between_rows.size(), eager.grid_between_rows.size());
    for (std::size_t i = 0; i < lazy.grid_between_rows.size(); ++i) {
      if (cells_differing(lazy.grid_between_rows[i], eager.grid_between_rows[i]) != 0) {
        ++calls_with_rows_held;
      }
    }
  }
  // The lazy screen did hold rows back, and faults did cut runs short, or this proved little.
  EXPECT_GT(calls_with_rows_held, 50);
  EXPECT_GT(faults, 10);
}

}  // namespace
}  // namespace zambro
