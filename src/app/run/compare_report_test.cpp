#include "app/run/compare_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "testing/configuration_builder.h"
#include "testing/fault_testing.h"
#include "testing/grid_text.h"
#include "testing/report_fixture.h"

namespace zambro {
namespace {

// The first eight columns of a row showing local conference n.
std::string label(int n) {
  std::string text = "Local " + std::to_string(n);
  text.resize(8, ' ');
  return text;
}

std::ptrdiff_t lines_in(const std::string& text) {
  return std::count(text.begin(), text.end(), '\n');
}

constexpr Cell kOutsideWindow{'#', 0x1E};

class CompareReport : public testing::Test, public ReportFixture {
 protected:
  CompareReport() {
    for (ConferenceNumber n = 1; n <= 20; ++n) {
      record.local.table.store(n, {std::to_string(n), "Local " + std::to_string(n)});
    }
    record.config_path.name = PathName::typed("rnet.cfg");
    // What the rest of the screen holds before the window fills.
    for (const int row : {1, 14, 24, 25}) grid.fill_row(row, kOutsideWindow);
  }
  static std::string config_with_rows(int rows) {
    ConfigurationBuilder config;
    config.line("; generated").line("NODE=X");
    for (int n = 1; n <= rows; ++n) config.convert(n, 0);
    return config.bytes();
  }
  std::string screen_text(int row) const { return trimmed_row(grid, row); }
  void run(const std::string& config) {
    files.add_file("rnet.cfg", config);
    compare_and_report(screen, channels, record);
    channels.close(kReportChannel);
  }
  void expect_rows_outside_window_untouched() const {
    for (const int row : {1, 14, 24, 25}) {
      for (int column = 1; column <= CellGrid::kColumns; ++column) {
        ASSERT_EQ(grid.at(row, column), kOutsideWindow) << row << "," << column;
      }
    }
  }
};

TEST_F(CompareReport, NoConvertLinesGiveTheHeadingOnly) {
  run("; nothing to convert\r\nconvert=1,2\r\n");
  EXPECT_EQ(lines_in(report()), 3);
  EXPECT_EQ(report().substr(0, 79), std::string(79, '\xCD'));
  for (int row = 15; row <= 23; ++row) EXPECT_EQ(screen_text(row), "") << row;
}

TEST_F(CompareReport, EightRowsStandOnRows15To22) {
  run(config_with_rows(8));
  for (int row = 15; row <= 22; ++row) {
    EXPECT_EQ(screen_text(row).substr(0, 8), label(row - 14)) << row;
  }
  EXPECT_EQ(screen.print_row(), 23);
}

TEST_F(CompareReport, FromTheNinthRowOnTheWindowScrolls) {
  run(config_with_rows(20));
  // The latest eight rows stand on rows 15 to 22; row 23 waits, blank, for the next row.
  for (int row = 15; row <= 22; ++row) {
    EXPECT_EQ(screen_text(row).substr(0, 8), label(row - 2)) << row;
  }
  EXPECT_EQ(screen_text(23), "");
  expect_rows_outside_window_untouched();
  EXPECT_EQ(lines_in(report()), 3 + 20);
}

TEST_F(CompareReport, RecordsThePathOpenedAndHowManyConvertLines) {
  files.add_file("RNET.CFG", "X\nCONVERT=1,2\n\nCONVERT=3\n");
  record.config_path.name = PathName::typed("rnet.cfg");
  compare_and_report(screen, channels, record);
  channels.close(kReportChannel);
  EXPECT_EQ(record.config_path.opened, "RNET.CFG");
  EXPECT_EQ(record.convert_line_count, 2);
  EXPECT_EQ(record.config_digest.lines(), 4);
  EXPECT_TRUE(record.config_digest.ended());
}

// Every line that begins with CONVERT in capitals makes a row, malformed or not, read by
// position; a line in another case or after blanks, or of another keyword, makes none.
TEST_F(CompareReport, EveryLineThatBeginsWithConvertMakesARow) {
  record.host.table.store(7, {"7", "Host 7"});
  files.add_file("rnet.cfg",
                 "MAP 3 7\r\nCONVERTED=3,7\r\nconvert=1,0\r\n CONVERT=2,0\r\nCONVERT 5,7\r\n"
                 "CONVERT=6 ; 7\r\n");
  compare_and_report(screen, channels, record);
  channels.close(kReportChannel);
  EXPECT_EQ(record.convert_line_count, 3);
  EXPECT_EQ(lines_in(report()), 3 + 3);
  std::string rows = report();
  for (int heading = 0; heading < 3; ++heading) rows.erase(0, rows.find('\n') + 1);
  const std::string host_7 = "Host 7" + std::string(24, ' ') + "7\r\n";
  EXPECT_EQ(rows, "Local 3" + std::string(22, ' ') + "3" + std::string(9, ' ') + host_7 +
                      // "CONVERT 5" has no "=": its local field has no leading number, 0.
                      std::string(39, ' ') + host_7 +
                      // No ",": no host conference.
                      "Local 6" + std::string(22, ' ') + "6" + std::string(39, ' ') + "\r\n");
  EXPECT_EQ(screen_text(15).substr(0, 7), "Local 3");
  EXPECT_EQ(screen_text(17).substr(0, 7), "Local 6");
}

TEST_F(CompareReport, AFaultWhileTheWindowFillsKeepsTheRowsWritten) {
  files.add_file("rnet.cfg", config_with_rows(3) + std::string(40000, 'x') + "\r\nCONVERT=4,0\r\n");
  const auto fault = fault_raised_by([&] { compare_and_report(screen, channels, record); });
  ASSERT_TRUE(fault);
  channels.close_all();
  EXPECT_EQ(lines_in(report()), 3 + 3);
  EXPECT_EQ(screen_text(17).substr(0, 7), "Local 3");
}

TEST_F(CompareReport, ConfigurationNamedAsTheReportIsRefused) {
  files.add_file("COMPARE.RPT", config_with_rows(2));
  record.config_path.name = PathName::typed("COMPARE.RPT");
  const auto fault = fault_raised_by([&] { compare_and_report(screen, channels, record); });
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->message(), "File already open");
  channels.close_all();
  EXPECT_EQ(files.contents("COMPARE.RPT"), config_with_rows(2));  // nothing written over it
}

// The hook between rows comes after every 64th row, once that row is written and recorded, and
// what it throws ends the comparison with whole rows only.
TEST_F(CompareReport, BetweenRowsComesEveryFewRowsAndMayEndTheRun) {
  files.add_file("rnet.cfg", config_with_rows(2 * kRowsBetweenChecks + 10));
  std::vector<long> rows_at_each_call;
  compare_and_report(screen, channels, record,
                     [&] { rows_at_each_call.push_back(record.convert_line_count); });
  channels.close(kReportChannel);
  constexpr long kEvery = kRowsBetweenChecks;
  EXPECT_EQ(rows_at_each_call, (std::vector<long>{kEvery, 2 * kEvery}));

  struct Stop {};
  EXPECT_THROW(compare_and_report(screen, channels, record, [] { throw Stop{}; }), Stop);
  channels.close_all();
  EXPECT_EQ(lines_in(report()), 3 + kRowsBetweenChecks);
  EXPECT_TRUE(report().ends_with("\r\n"));
}

}  // namespace
}  // namespace zambro
