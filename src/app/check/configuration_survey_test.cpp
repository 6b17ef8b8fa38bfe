#include "app/check/configuration_survey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run/compare_report.h"
#include "testing/configuration_builder.h"
#include "testing/fault_testing.h"
#include "testing/file_from_disk.h"
#include "testing/memory_file_system.h"
#include "testing/reference/convert_lines.h"
#include "testing/report_fixture.h"

namespace zambro {
namespace {

// The survey's own rules, on files no run read: nothing to hold them to.
const LineDigest kNothingRead;

struct Handed {
  long line_number;
  std::string text;
  std::string_view kind;
  friend bool operator==(const Handed&, const Handed&) = default;
};

std::string_view kind_of(const SurveyedLine& line) {
  if (line.near_miss()) return "near miss";
  return line.well_formed() ? "well-formed" : "malformed";
}

std::vector<Handed> survey_of(MemoryFileSystem& files, const std::string& path) {
  std::vector<Handed> handed;
  survey_configuration(files, path, kNothingRead, [&](const SurveyedLine& line) {
    handed.push_back({line.line_number, std::string(line.text), kind_of(line)});
  });
  return handed;
}

// Each line end the run counts as one (CR LF, CR, LF) counts as one here, and a Ctrl-Z ends the
// file, so every line handed over carries the number of the report's row.
TEST(ConfigurationSurvey, HandsOverEveryJudgedLineWithTheRunsLineNumber) {
  MemoryFileSystem files;
  files.set_read_size(1);
  files.add_file("RNET.CFG",
                 "; pairs\r\nCONVERT=1,101\rconvert=2,102\n\n CONVERT=3\r\nNODE=X\r\n"
                 "CONVERT=4,104;x\r\nCONVERT 5\r\nCONVERT=6,106\x1a"
                 "CONVERT=7,107\r\n");
  const std::vector<Handed> expected = {
      {2, "CONVERT=1,101", "well-formed"}, {3, "convert=2,102", "near miss"},
      {5, " CONVERT=3", "near miss"},      {7, "CONVERT=4,104;x", "well-formed"},
      {8, "CONVERT 5", "malformed"},       {9, "CONVERT=6,106", "well-formed"},
  };
  EXPECT_EQ(survey_of(files, "RNET.CFG"), expected);
  EXPECT_EQ(survey_configuration(files, "RNET.CFG", kNothingRead, [](const SurveyedLine&) {}), 9);
  EXPECT_EQ(files.open_streams(), 0);
}

// Would be CONVERT lines but for case or leading blanks, which the report skips; and lines that
// are no CONVERT lines at all, nor near ones.
TEST(ConfigurationSurvey, ANearMissIsAConvertLineButForCaseOrLeadingBlanks) {
  for (const std::string_view line : {"convert=5,105", "Convert=5,105", " CONVERT=5,105",
                                      "\t CONVERT=5,105", "  convert", "convert 5,105"}) {
    EXPECT_TRUE(is_near_miss(line)) << line;
  }
  for (const std::string_view line :
       {"", "NODE=HARBOUR", "; CONVERT=10,110 retired when the weather feed stopped", "CONVER=1,2",
        "converter=5,105", " Convert2=5,105", "CONVERT=5,105", "CONVERTX=1"}) {
    EXPECT_FALSE(is_near_miss(line)) << line;
  }
}

TEST(ConfigurationSurvey, AnEmptyOrBinaryFileHandsOverNothing) {
  MemoryFileSystem files;
  files.add_file("EMPTY.CFG", "");
  files.add_file("BINARY.CFG", std::string("\x7f"
                                           "ELF\x02\x01\x00\x00\xff\xfe\r\n\x00\x01",
                                           14));
  EXPECT_TRUE(survey_of(files, "EMPTY.CFG").empty());
  EXPECT_EQ(survey_configuration(files, "EMPTY.CFG", kNothingRead, [](const SurveyedLine&) {}), 0);
  EXPECT_TRUE(survey_of(files, "BINARY.CFG").empty());
}

// The pass over the file and the report's pass agree line by line: every row of the report is
// handed over as well-formed or malformed under its own line number, and a well-formed one
// with the pair the row was made from. On the example configuration every row is well-formed.
TEST(ConfigurationSurvey, JudgesTheReportsRowsUnderTheirLineNumbers) {
  const std::string malformed = ConfigurationBuilder()
                                    .line("CONVERT 5,105")
                                    .convert("6 106", "7")
                                    .line(" CONVERT=1,2")
                                    .convert("1", "101", "ok")
                                    .line("CONVERTX=")
                                    .convert_without_host("5")
                                    .line_end("\n")
                                    .bytes();
  struct Case {
    const char* what;
    std::string bytes;
    long well_formed;
  };
  ReportFixture example;
  add_file_from_disk(example.files, std::filesystem::path(ZAMBRO_EXAMPLES_DIR) / "RNET.CFG",
                     "RNET.CFG");
  const Case cases[] = {
      {"the example", *example.files.contents("RNET.CFG"), 10},
      {"malformed lines", malformed, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReportFixture run;
    run.files.add_file("RNET.CFG", c.bytes);
    run.record.config_path.name = PathName::typed("rnet.cfg");
    compare_and_report(run.screen, run.channels, run.record);
    run.channels.close(kReportChannel);

    std::vector<SurveyedLine> judged;
    long well_formed = 0;
    survey_configuration(run.files, run.record.config_path.opened, run.record.config_digest,
                         [&](const SurveyedLine& line) {
                           if (line.near_miss()) return;
                           judged.push_back(line);
                           judged.back().text = {};  // not valid after the call
                           if (line.well_formed()) ++well_formed;
                         });
    EXPECT_EQ(well_formed, c.well_formed);
    // The report's rows, as the reference reads them from the file.
    const std::vector<NumberedPairing> rows = convert_lines_of(run.files, "RNET.CFG");
    ASSERT_EQ(judged.size(), rows.size());
    EXPECT_EQ(run.record.convert_line_count, static_cast<long>(rows.size()));
    for (std::size_t i = 0; i < judged.size(); ++i) {
      const NumberedPairing& row = rows[i];
      SCOPED_TRACE(row.line_number);
      EXPECT_EQ(judged[i].line_number, row.line_number);
      EXPECT_EQ(judged[i].convert->pairing, row.pairing);
    }
  }
}

TEST(ConfigurationSurvey, AFaultNamesTheFileAndTheLine) {
  MemoryFileSystem files;
  files.add_file("RNET.CFG", ConfigurationBuilder().convert(1, 101).convert(2, 102).bytes());
  files.set_read_size(1);
  files.fail_read("RNET.CFG", "Device I/O error", 16);
  const auto fault = fault_raised_by([&] { survey_of(files, "RNET.CFG"); });
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->file(), "RNET.CFG");
  EXPECT_EQ(fault->line(), 2);
  EXPECT_EQ(files.open_streams(), 0);
}

}  // namespace
}  // namespace zambro
