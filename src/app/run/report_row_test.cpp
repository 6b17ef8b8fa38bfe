#include "app/run/report_row.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "app/run/compare_report.h"
#include "testing/configuration_builder.h"
#include "testing/grid_text.h"
#include "testing/report_fixture.h"

namespace zambro {
namespace {

constexpr int kHeadingLines = 3;
constexpr int kWindowTop = 15;

// The rows the comparison makes, in the report and in the result window, of the CONVERT lines
// with the given value parts ("5,112").
class ReportRows : public testing::Test, public ReportFixture {
 protected:
  ReportRows() {
    local_.store(5, {"5", "SYSOPS"});
    host_.store(112, {"112", "Sysop Chat"});
    local_.store(15, {"  15 ", "Exactly 15 char"});
    local_.store(7, {"7 (the seventh conference)", "Seven"});
    record.config_path.name = PathName::typed("rnet.cfg");
  }
  // The report's rows, without its heading.
  std::string written(std::initializer_list<std::string_view> values) {
    ConfigurationBuilder config;
    for (const std::string_view value : values) config.line("CONVERT=" + std::string(value));
    files.add_file("rnet.cfg", config.bytes());
    compare_and_report(screen, channels, record);
    channels.close(kReportChannel);
    std::string rows = report();
    for (int line = 0; line < kHeadingLines; ++line) rows.erase(0, rows.find('\n') + 1);
    return rows;
  }
  std::string screen_row(int row) const { return row_bytes(grid, row); }

  ConferenceTable& local_ = record.local.table;
  ConferenceTable& host_ = record.host.table;
};

TEST_F(ReportRows, BothSidesListed) {
  const std::string expected = "SYSOPS" + std::string(23, ' ') + "5" + std::string(9, ' ') +
                               "Sysop Chat" + std::string(20, ' ') + "112\r\n";
  EXPECT_EQ(written({"5,112"}), expected);
  EXPECT_EQ(screen_row(kWindowTop), expected.substr(0, 72) + std::string(8, ' '));
  EXPECT_EQ(screen.print_row(), kWindowTop + 1);
}

TEST_F(ReportRows, UnlistedSidesAreEmpty) {
  EXPECT_EQ(written({"6,112"}),
            std::string(39, ' ') + "Sysop Chat" + std::string(20, ' ') + "112\r\n");
  // No host field: the line names no host conference.
  EXPECT_EQ(written({"5"}), "SYSOPS" + std::string(23, ' ') + "5" + std::string(39, ' ') + "\r\n");
  // A local number that no table can hold, a host number not listed.
  EXPECT_EQ(written({"70000,999"}), std::string(69, ' ') + "\r\n");
}

TEST_F(ReportRows, FullWidthNameAndTrimmedNumber) {
  EXPECT_EQ(written({"15"}),
            "Exactly 15 char" + std::string(14, ' ') + "15" + std::string(38, ' ') + "\r\n");
}

TEST_F(ReportRows, LongLocalNumberPushesTheHostHalfOntoASecondLine) {
  const std::string number = "7 (the seventh conference)";
  const std::string expected = "Seven" + std::string(24, ' ') + number + "\r\n" +
                               std::string(39, ' ') + "Sysop Chat" + std::string(20, ' ') +
                               "112\r\n";
  EXPECT_EQ(written({"7,112"}), expected);
  EXPECT_EQ(screen_row(kWindowTop + 1).substr(39, 10), "Sysop Chat");
  EXPECT_EQ(screen.print_row(), kWindowTop + 2);
}

// Names are stored as read and padded to 15 columns only for the row. The padded name must go
// out as one item, as the row always printed it: the report counts only the bytes of 20h and
// above as columns, and on screen the fit rule and the control characters' effects depend on the
// whole item, so the row is held against a screen that prints the padded name itself.
TEST_F(ReportRows, NamesOfEveryLengthAreShownPaddedToFifteenAsOneItem) {
  struct Case {
    const char* label;
    std::string name;
    std::string shown;  // the name's bytes in the row, before the blanks up to column 30
    int columns;        // the columns of the report those bytes take
  } const cases[] = {
      {"shorter", "Ham", "Ham" + std::string(12, ' '), 15},
      {"empty", "", std::string(15, ' '), 15},
      {"exactly fifteen", "Exactly 15 char", "Exactly 15 char", 15},
      {"longer, kept whole", "General Discussion", "General Discussion", 18},
      {"trailing blanks kept", "Ham  ", "Ham" + std::string(12, ' '), 15},
      {"long with trailing blanks", "General Discussion  ", "General Discussion  ", 20},
      {"leading blanks kept", "  Ham", "  Ham" + std::string(10, ' '), 15},
      {"code page 437 bytes", "\x8E\xB0\xDB", "\x8E\xB0\xDB" + std::string(12, ' '), 15},
      {"control characters", "A\x07\tB\x1C\x1D", "A\x07\tB\x1C\x1D" + std::string(9, ' '), 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ReportFixture run;
    run.record.local.table.store(1, {"1", c.name});
    run.record.host.table.store(1, {"1", c.name});
    run.record.config_path.name = PathName::typed("rnet.cfg");
    run.files.add_file("rnet.cfg", "CONVERT=1,1\r\n");
    compare_and_report(run.screen, run.channels, run.record);
    run.channels.close(kReportChannel);
    const auto blanks = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
    EXPECT_TRUE(run.report().ends_with(c.shown + blanks(29 - c.columns) + "1" + blanks(9) +
                                       c.shown + blanks(30 - c.columns) + "1\r\n"));

    CellGrid expected_grid;
    TextScreen expected{expected_grid, run.display};
    expected.set_print_window(kWindowTop, 23);
    expected.print_item(c.shown);
    expected.tab_to_column(30);
    expected.print_item("1");
    expected.tab_to_column(40);
    expected.print_item(c.shown);
    expected.tab_to_column(70);
    expected.end_print_line("1");
    for (int r = kWindowTop; r <= kWindowTop + 2; ++r)
      EXPECT_EQ(row_bytes(run.grid, r), row_bytes(expected_grid, r)) << r;
    EXPECT_EQ(cells_differing(run.screen.grid(), expected.grid()), 0);
    EXPECT_EQ(run.screen.print_row(), expected.print_row());
  }
}

TEST_F(ReportRows, AShortNameAfterALongOneIsPaddedAfresh) {
  local_.store(1, {"1", "A much longer name"});
  local_.store(2, {"2", "Bo"});
  EXPECT_EQ(written({"1", "2"}), "A much longer name" + std::string(11, ' ') + "1" +
                                     std::string(39, ' ') + "\r\nBo" + std::string(27, ' ') + "2" +
                                     std::string(39, ' ') + "\r\n");
}

TEST_F(ReportRows, HeadingIsTwoRulesAroundTheColumnTitles) {
  channels.open_for_writing("heading.txt", kReportChannel);
  write_report_heading(channels, kReportChannel);
  channels.close(kReportChannel);
  const std::string rule(79, '\xCD');
  EXPECT_EQ(files.contents("heading.txt"), rule + "\r\nLocal Conference" + std::string(13, ' ') +
                                               "###" + std::string(7, ' ') + "Host Conference" +
                                               std::string(15, ' ') + "###\r\n" + rule + "\r\n");
}

}  // namespace
}  // namespace zambro
