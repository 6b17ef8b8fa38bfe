/*
 * Checks report rows byte for byte in the file and, in some tests, by the screen's cells and print
 * position. The fixture stores a few conferences under known numbers. Its written() turns pairs
 * into rows, sends each row to both outputs and returns the file's bytes, so one call exercises
 * both paths. The heading test drives the channel itself, as the heading goes to the file alone.
 */
#include "app/report_row.h"

#include <gtest/gtest.h>

#include "app/scratch_directory.h"
#include "host/posix_file_system.h"
#include "testing/grid_text.h"
#include "testing/recording_display.h"

namespace zambro {
namespace {

// Writes one row for each pair to a report file and onto a screen, and hands back the file.
class ReportRows : public testing::Test {
 protected:
  ReportRows() {
    lists.LocalName.store(5, "SYSOPS         ");
    lists.LocalNumber.store(5, "5              ");
    lists.HostName.store(112, "Sysop Chat     ");
    lists.HostNumber.store(112, "112            ");
    lists.LocalName.store(15, "Exactly 15 char");
    lists.LocalNumber.store(15, "  15           ");
    lists.LocalName.store(7, "Seven          ");
    lists.LocalNumber.store(7, "7 (the seventh conference)");
  }
  std::string written(std::initializer_list<ConversionPair> pairs) {
    // Each call starts the file afresh, while the screen keeps its print position from one call to
    // the next.
    channels.open_for_writing("rows.txt", 3);
    for (const ConversionPair& pair : pairs) {
      const ReportRow row = make_report_row(lists, pair);
      write_report_row(channels, 3, row);
      print_report_row(screen, row);
    }
    channels.close(3);
    return scratch.read("rows.txt");
  }
  std::string screen_row(int row) const { return row_bytes(grid, row); }

  ScratchDirectory scratch;
  PosixFileSystem files;
  // Members are built in the order declared, so files must stand before channels, and grid and
  // display before screen.
  Channels channels{files};
  ConferenceLists lists;
  CellGrid grid;
  RecordingDisplay display;
  TextScreen screen{grid, display};
};

TEST_F(ReportRows, BothSidesListed) {
  // The name's 6 bytes and 23 blanks fill columns 1 to 29, the number and 9 blanks reach 39, and
  // the host name's 10 bytes and 20 blanks reach 69, so "112" starts at column 70.
  const std::string expected = "SYSOPS" + std::string(23, ' ') + "5" + std::string(9, ' ') +
                               "Sysop Chat" + std::string(20, ' ') + "112\r\n";
  EXPECT_EQ(expected.size(), 72u + 2u);
  EXPECT_EQ(written({{5, 112}}), expected);
  EXPECT_EQ(screen_row(1), expected.substr(0, 72) + std::string(8, ' '));
  EXPECT_EQ(screen.print_row(), 2);
}

TEST_F(ReportRows, UnlistedSidesAreEmpty) {
  EXPECT_EQ(written({{6, 112}}), std::string(39, ' ') + "Sysop Chat" + std::string(20, ' ') + "112\r\n");
  EXPECT_EQ(written({{5, std::nullopt}}), "SYSOPS" + std::string(23, ' ') + "5" + std::string(39, ' ') + "\r\n");
  // With neither side listed the tabs still run, leaving 69 blanks before the line end.
  EXPECT_EQ(written({{std::nullopt, 999}}), std::string(69, ' ') + "\r\n");
}

TEST_F(ReportRows, FullWidthNameAndTrimmedNumber) {
  // A name of 15 bytes needs 14 blanks to reach column 30; the 2 digits of the number and 38
  // blanks then reach column 69.
  EXPECT_EQ(written({{15, std::nullopt}}),
            "Exactly 15 char" + std::string(14, ' ') + "15" + std::string(38, ' ') + "\r\n");
}

TEST_F(ReportRows, LongLocalNumberPushesTheHostHalfOntoASecondLine) {
  // These 26 bytes fill columns 30 to 55, already past 40, so the host name goes to column 40 of
  // the next line and the print position ends on row 3.
  const std::string number = "7 (the seventh conference)";
  const std::string expected = "Seven" + std::string(24, ' ') + number + "\r\n" + std::string(39, ' ') +
                               "Sysop Chat" + std::string(20, ' ') + "112\r\n";
  EXPECT_EQ(written({{7, 112}}), expected);
  EXPECT_EQ(screen_row(2).substr(39, 10), "Sysop Chat");
  EXPECT_EQ(screen.print_row(), 3);
}

TEST_F(ReportRows, HeadingIsTwoRulesAroundTheColumnTitles) {
  channels.open_for_writing("heading.txt", 3);
  write_report_heading(channels, 3);
  channels.close(3);
  const std::string rule(79, '\xCD');
  EXPECT_EQ(scratch.read("heading.txt"), rule + "\r\nLocal Conference" + std::string(13, ' ') + "###" +
                                             std::string(7, ' ') + "Host Conference" + std::string(15, ' ') +
                                             "###\r\n" + rule + "\r\n");
}

}  // namespace
}  // namespace zambro
