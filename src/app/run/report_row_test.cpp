#include "app/run/report_row.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "testing/grid_text.h"
#include "testing/report_fixture.h"

namespace zambro {
namespace {

constexpr int kRowsChannel = 3;

// Writes one row for each pair to a report file and onto a screen, and hands back the file.
class ReportRows : public testing::Test, public ReportFixture {
 protected:
  ReportRows() {
    local_.store(5, {"5", "SYSOPS"});
    host_.store(112, {"112", "Sysop Chat"});
    local_.store(15, {"  15 ", "Exactly 15 char"});
    local_.store(7, {"7 (the seventh conference)", "Seven"});
  }
  std::string written(std::initializer_list<ConversionPair> pairs) {
    channels.open_for_writing("rows.txt", kRowsChannel);
    for (const ConversionPair& pair : pairs) {
      const ReportRow row = rows_.make(pair);
      write_report_row(channels, kRowsChannel, row);
      print_report_row(screen, row);
    }
    channels.close(kRowsChannel);
    return files.contents("rows.txt").value_or("");
  }
  std::string screen_row(int row) const { return row_bytes(grid, row); }

  ConferenceTable& local_ = record.local.table;
  ConferenceTable& host_ = record.host.table;
  ReportRowMaker rows_{local_, host_};
};

TEST_F(ReportRows, BothSidesListed) {
  const std::string expected = "SYSOPS" + std::string(23, ' ') + "5" + std::string(9, ' ') +
                               "Sysop Chat" + std::string(20, ' ') + "112\r\n";
  EXPECT_EQ(written({{5, 112}}), expected);
  EXPECT_EQ(screen_row(1), expected.substr(0, 72) + std::string(8, ' '));
  EXPECT_EQ(screen.print_row(), 2);
}

TEST_F(ReportRows, UnlistedSidesAreEmpty) {
  EXPECT_EQ(written({{6, 112}}),
            std::string(39, ' ') + "Sysop Chat" + std::string(20, ' ') + "112\r\n");
  EXPECT_EQ(written({{5, std::nullopt}}),
            "SYSOPS" + std::string(23, ' ') + "5" + std::string(39, ' ') + "\r\n");
  EXPECT_EQ(written({{std::nullopt, 999}}), std::string(69, ' ') + "\r\n");
}

TEST_F(ReportRows, FullWidthNameAndTrimmedNumber) {
  EXPECT_EQ(written({{15, std::nullopt}}),
            "Exactly 15 char" + std::string(14, ' ') + "15" + std::string(38, ' ') + "\r\n");
}

TEST_F(ReportRows, LongLocalNumberPushesTheHostHalfOntoASecondLine) {
  const std::string number = "7 (the seventh conference)";
  const std::string expected = "Seven" + std::string(24, ' ') + number + "\r\n" +
                               std::string(39, ' ') + "Sysop Chat" + std::string(20, ' ') +
                               "112\r\n";
  EXPECT_EQ(written({{7, 112}}), expected);
  EXPECT_EQ(screen_row(2).substr(39, 10), "Sysop Chat");
  EXPECT_EQ(screen.print_row(), 3);
}

// Names are stored as read and padded to 15 columns only for the row. The padded name must go
// out as one item, as the row always printed it: on screen the fit rule and the control
// characters' effects depend on the whole item, so the row is held against a screen that
// prints the padded name itself.
TEST_F(ReportRows, NamesOfEveryLengthAreShownPaddedToFifteenAsOneItem) {
  struct Case {
    const char* label;
    std::string name;
    std::string shown;  // the name's bytes in the row, before the blanks up to column 30
  } const cases[] = {
      {"shorter", "Ham", "Ham" + std::string(12, ' ')},
      {"empty", "", std::string(15, ' ')},
      {"exactly fifteen", "Exactly 15 char", "Exactly 15 char"},
      {"longer, kept whole", "General Discussion", "General Discussion"},
      {"trailing blanks kept", "Ham  ", "Ham" + std::string(12, ' ')},
      {"long with trailing blanks", "General Discussion  ", "General Discussion  "},
      {"leading blanks kept", "  Ham", "  Ham" + std::string(10, ' ')},
      {"code page 437 bytes", "\x8E\xB0\xDB", "\x8E\xB0\xDB" + std::string(12, ' ')},
      {"control characters", "A\x07\tB\x1C\x1D", "A\x07\tB\x1C\x1D" + std::string(9, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ConferenceTable names;
    names.store(1, {"1", c.name});
    ReportRowMaker maker(names, names);
    const ReportRow row = maker.make({1, 1});
    EXPECT_EQ(row.local_name, c.shown);
    EXPECT_EQ(row.host_name, c.shown);
    EXPECT_EQ(row.local_number, "1");

    CellGrid shown_grid;
    TextScreen shown{shown_grid, display};
    print_report_row(shown, row);
    CellGrid expected_grid;
    TextScreen expected{expected_grid, display};
    expected.print_item(c.shown);
    expected.tab_to_column(30);
    expected.print_item("1");
    expected.tab_to_column(40);
    expected.print_item(c.shown);
    expected.tab_to_column(70);
    expected.end_print_line("1");
    for (int r = 1; r <= 3; ++r)
      EXPECT_EQ(row_bytes(shown_grid, r), row_bytes(expected_grid, r)) << r;
    EXPECT_EQ(shown.print_row(), expected.print_row());
  }
}

TEST_F(ReportRows, AShortNameAfterALongOneIsPaddedAfresh) {
  local_.store(1, {"1", "A much longer name"});
  local_.store(2, {"2", "Bo"});
  EXPECT_EQ(rows_.make({1, std::nullopt}).local_name, "A much longer name");
  EXPECT_EQ(rows_.make({2, std::nullopt}).local_name, "Bo" + std::string(13, ' '));
}

TEST_F(ReportRows, HeadingIsTwoRulesAroundTheColumnTitles) {
  channels.open_for_writing("heading.txt", kRowsChannel);
  write_report_heading(channels, kRowsChannel);
  channels.close(kRowsChannel);
  const std::string rule(79, '\xCD');
  EXPECT_EQ(files.contents("heading.txt"), rule + "\r\nLocal Conference" + std::string(13, ' ') +
                                               "###" + std::string(7, ' ') + "Host Conference" +
                                               std::string(15, ' ') + "###\r\n" + rule + "\r\n");
}

}  // namespace
}  // namespace zambro
