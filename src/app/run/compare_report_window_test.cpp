// The result window against printing every row item by item: random lists and configurations
// (control characters and long texts in names and numbers, rows that do not fit the window's
// row, faults at random rows, breaks between rows) go through the comparison, which prints a
// plain row on the screen's plain path. At every call between rows, where a frame could be
// drawn, and however the comparison ends, the grid cell for cell, the print position and the
// scroll count are those of a screen on which each row printed so far (the configuration's
// CONVERT lines, read by the reference) was made by ReportRowMaker and printed item by item.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/run/compare_report.h"
#include "app/run/report_row.h"
#include "testing/configuration_builder.h"
#include "testing/grid_text.h"
#include "testing/recording_display.h"
#include "testing/reference/convert_lines.h"
#include "testing/reference/report_row_maker.h"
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

struct Stop {};

struct Plan {
  std::string configuration;
  std::optional<std::size_t> read_fault_after;
  std::optional<std::size_t> report_capacity;
  int stop_at_call = 0;  // 0: no stop
  int foreground = 7;
  int background = 0;
};

// A screen as the run leaves it before the comparison: text above and in the window.
void prepare(TextScreen& screen, CellGrid& grid, const Plan& plan) {
  for (int row = 1; row <= 25; ++row) {
    grid.fill_row(row, Cell{static_cast<std::uint8_t>('a' + row), 0x1E});
  }
  screen.set_colour(plan.foreground, plan.background);
}

// The screen that printing each row item by item gives, brought up to the rows printed so far.
class ItemByItemWindow {
 public:
  ItemByItemWindow(const RunRecord& record, const Plan& plan, std::vector<NumberedPairing> lines)
      : record_(record), lines_(std::move(lines)), rows_(record.local.table, record.host.table) {
    prepare(screen_, grid_, plan);
    screen_.set_print_window(15, 23);
  }

  void expect_same_as(const TextScreen& screen, const std::string& where) {
    for (; printed_ < static_cast<std::size_t>(record_.convert_line_count); ++printed_) {
      const ReportRow row = rows_.make(lines_.at(printed_).pairing);
      screen_.print_item(row.local_name);
      screen_.tab_to_column(kLocalNumberColumn);
      screen_.print_item(row.local_number);
      screen_.tab_to_column(kHostNameColumn);
      screen_.print_item(row.host_name);
      screen_.tab_to_column(kHostNumberColumn);
      screen_.print_item(row.host_number);
      screen_.new_line();
    }
    EXPECT_EQ(cells_differing(screen.grid(), grid_), 0) << where;
    EXPECT_EQ(screen.print_row(), screen_.print_row()) << where;
    EXPECT_EQ(screen.print_column(), screen_.print_column()) << where;
    EXPECT_EQ(screen.scroll_count(), screen_.scroll_count()) << where;
  }
  std::size_t rows_printed() const { return printed_; }

 private:
  const RunRecord& record_;
  std::vector<NumberedPairing> lines_;
  ReportRowMaker rows_;
  CellGrid grid_;
  RecordingDisplay display_;
  TextScreen screen_{grid_, display_};
  std::size_t printed_ = 0;
};

TEST(CompareReportWindowTest, TheWindowIsThatOfRowsPrintedItemByItemBetweenRowsAndAtTheEnd) {
  std::size_t rows_compared = 0;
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
    plan.foreground = maker.between(0, 31);
    plan.background = maker.between(0, 15);

    ReportFixture side;
    RunMaker lists(seed + 2000);
    lists.fill(side.record.local.table);
    lists.fill(side.record.host.table);
    side.files.add_file("rnet.cfg", plan.configuration);
    side.record.config_path.name = PathName::typed("rnet.cfg");
    std::vector<NumberedPairing> lines = convert_lines_of(side.files, "rnet.cfg");
    if (plan.read_fault_after)
      side.files.fail_read("rnet.cfg", "Device I/O error", *plan.read_fault_after);
    if (plan.report_capacity) {
      side.files.add_file("compare.rpt", "");
      side.files.set_capacity("compare.rpt", *plan.report_capacity);
    }
    prepare(side.screen, side.grid, plan);
    ItemByItemWindow reference(side.record, plan, std::move(lines));
    int calls = 0;
    try {
      compare_and_report(side.screen, side.channels, side.record, [&] {
        reference.expect_same_as(side.screen, "call " + std::to_string(calls));
        if (++calls == plan.stop_at_call) throw Stop{};
      });
    } catch (const Fault&) {
      ++faults;
    } catch (const Stop&) {
    }
    reference.expect_same_as(side.screen, "at the end");
    rows_compared += reference.rows_printed();
  }
  // Many rows went through the window, and faults did cut runs short, or this proved little.
  EXPECT_GT(rows_compared, 10000u);
  EXPECT_GT(faults, 10);
}

}  // namespace
}  // namespace zambro
