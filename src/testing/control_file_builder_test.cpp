/*
 * Pins the exact bytes that the two test-file builders produce, and feeds conference lists from
 * one of them to the real reader. The reader test goes through a fixture's memory files and
 * channels, so builder and reader must agree on the layout.
 */
#include "testing/control_file_builder.h"

#include <gtest/gtest.h>

#include <string>

#include "app/run/control_file_reader.h"
#include "testing/configuration_builder.h"
#include "testing/report_fixture.h"

namespace zambro {
namespace {

TEST(ControlFileBuilder, LaysOutTheLinesOfAConferenceList) {
  EXPECT_EQ(ControlFileBuilder({{"0", "Main Board"}, {"7", "Seven"}}).bytes(),
            "BBS\r\nCity\r\nPhone\r\nSysop\r\n0,ID\r\nDate\r\nUser\r\n\r\n0\r\n0\r\n"
            "1\r\n0\r\nMain Board\r\n7\r\nSeven\r\nWELCOME\r\nNEWS\r\nGOODBYE\r\n");
  // The count text stays as given, blanks included, though there is only one conference. The line
  // end is set after the conference and still applies to the lines before it.
  EXPECT_EQ(ControlFileBuilder()
                .bbs_name("Node")
                .count(" 5 ")
                .conference("1", "One")
                .line_end("\n")
                .closing_lines({"HELLO"})
                .without_final_line_end()
                .bytes(),
            "Node\nCity\nPhone\nSysop\n0,ID\nDate\nUser\n\n0\n0\n 5 \n1\nOne\nHELLO");
}

// Whatever the line ends, the reader finds the conferences the builder was given.
TEST(ControlFileBuilder, TheReaderFindsItsConferences) {
  const struct {
    const char* bytes;
    const char* label;
  } line_ends[] = {{"\r\n", "CR LF"}, {"\n", "LF"}, {"\r", "CR"}};
  for (const auto& [line_end, label] : line_ends) {
    for (const bool final_line_end : {true, false}) {
      SCOPED_TRACE(std::string(label) + (final_line_end ? "" : ", no final line end"));
      ReportFixture fixture;
      // Three conferences give the count "2", since the first is not counted. 2001 is added before
      // 5 so that the ascending order of the table's numbers shows.
      ControlFileBuilder list({{"0", "Main Board"}, {"2001", "DOVE-Net General"}, {"5", "Five"}});
      // With no closing lines the file ends at the name "Five", so without a final line end the
      // last conference itself is cut off by the end of the file.
      list.line_end(line_end).without_closing_lines();
      if (!final_line_end) list.without_final_line_end();
      fixture.files.add_file("CONTROL.DAT", list.bytes());
      const std::string count = read_conference_count(fixture.channels, "CONTROL.DAT");
      EXPECT_EQ(count, "2");
      ConferenceList& local = fixture.record.local;
      load_conference_list(fixture.channels, "CONTROL.DAT", count, local);
      EXPECT_EQ(local.first.name_line, "Main Board");
      EXPECT_EQ(local.table.numbers(), (std::vector<ConferenceNumber>{5, 2001}));
      // Stops the test here if 2001 is absent, before the result of find is dereferenced.
      ASSERT_TRUE(local.table.contains(2001));
      EXPECT_EQ(local.table.find(2001)->name_line, "DOVE-Net General");
      EXPECT_EQ(local.table.find(5)->number_line, "5");
    }
  }
}

TEST(ConfigurationBuilder, WritesConvertLinesAndOthersInOrder) {
  ConfigurationBuilder config;
  config.line("; pairs").convert(1, 101).convert("2", " 102 ", "chat").convert_without_host("3");
  EXPECT_EQ(config.bytes(), "; pairs\r\nCONVERT=1,101\r\nCONVERT=2, 102 ;chat\r\nCONVERT=3\r\n");
  // A second builder, because the line end must be chosen before the first line is added.
  ConfigurationBuilder unix_config;
  unix_config.line_end("\n").convert(4, 5);
  EXPECT_EQ(unix_config.bytes(), "CONVERT=4,5\n");
}

}  // namespace
}  // namespace zambro
