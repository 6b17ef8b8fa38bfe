// The report is never one of the program's standard streams: a report that is the file standard
// output or standard error goes to (`zambro L H R > compare.rpt`, a report named /dev/stdout
// while that is a pipe) would mix the report's rows with the screen or the notes, and one that
// is the file standard input comes from would replace the paths the run reads. Such a run ends
// with a fault that names the report and the stream, status 2, and leaves the file to what the
// shell sent there; the null device as both is written as ever, since nothing mixes there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr std::string_view kOlderReport = "an older report\r\n";

struct StandardStreamCase {
  const char* name;
  // Where the shell sends standard output and standard error before it starts zambro: a file
  // in the run's directory, /dev/null, or "" for the pipes of the test.
  std::string screen_to;
  std::string notes_to;
  std::vector<std::string> options;  // before the three example paths
  // The report as the fault names it, and the output it is; "" when the report is written.
  std::string report;
  std::string output;
  bool appended = false;  // standard output appends to the file (>>), which holds kOlderReport
};

const StandardStreamCase kCases[] = {
    {"StandardOutputIsTheReport", "compare.rpt", "", {}, "compare.rpt", "standard output"},
    {"StandardOutputAppendsToTheReport",
     "compare.rpt",
     "",
     {},
     "compare.rpt",
     "standard output",
     true},
    {"StandardErrorIsTheReport", "", "compare.rpt", {}, "compare.rpt", "standard error"},
    {"StandardOutputIsTheReportThroughAHardLink",
     "screen.txt",
     "",
     {"--report=hard.rpt"},
     "hard.rpt",
     "standard output"},
    {"ReportNamesThePipeOfStandardOutput",
     "",
     "",
     {"--report=/dev/stdout"},
     "/dev/stdout",
     "standard output"},
    {"ReportNamesThePipeOfStandardError",
     "",
     "",
     {"--report=/dev/stderr"},
     "/dev/stderr",
     "standard error"},
    {"ReportAndStandardOutputOnTheNullDevice", "/dev/null", "", {"--report=/dev/null"}, "", ""},
    {"ReportNamesStandardOutputOnTheNullDevice", "/dev/null", "", {"--report=/dev/stdout"}, "", ""},
    {"StandardOutputAndErrorElsewhere", "screen.txt", "notes.txt", {}, "", ""},
};

// The heading line of the report the examples make: what the report's bytes would bring.
std::string report_heading_line() {
  const std::string golden = read_file(fs::path(ZAMBRO_GOLDEN_DIR) / "examples-compare.rpt");
  const std::size_t start = golden.find("\r\n") + 2;
  return golden.substr(start, golden.find("\r\n", start) - start);
}

class ReportNeverAnOutput : public testing::TestWithParam<StandardStreamCase> {};

TEST_P(ReportNeverAnOutput, IsRefusedAndLeavesTheFileToTheOutput) {
  const StandardStreamCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  if (c.appended) work.write("compare.rpt", kOlderReport);
  work.write("screen.txt", "");
  fs::create_hard_link(work.path() / "screen.txt", work.path() / "hard.rpt");
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"});
  // The shell takes zambro's path as $0: `exec "$0" "$@" >compare.rpt`.
  std::string exec = "exec \"$0\" \"$@\"";
  if (!c.screen_to.empty()) exec += (c.appended ? " >>" : " >") + c.screen_to;
  if (!c.notes_to.empty()) exec += " 2>" + c.notes_to;

  const ProgramResult result =
      run_program(work.path(), arguments, "", seconds(20), {"sh", "-c", exec});

  const auto output_of = [&](const std::string& to, const std::string& piped) {
    return to.empty() ? piped : read_file(work.path() / to);
  };
  const std::string screen = output_of(c.screen_to, result.out);
  const std::string notes = output_of(c.notes_to, result.err);
  EXPECT_EQ(result.signal_number, 0);
  const std::string heading = report_heading_line();
  if (c.report.empty()) {
    EXPECT_EQ(result.exit_status, 0) << notes;
    EXPECT_EQ(notes, "");
    EXPECT_EQ(screen.find(heading), std::string::npos) << "the report went to standard output";
    if (c.options.empty()) {
      EXPECT_EQ(read_file(work.path() / "compare.rpt"),
                read_file(fs::path(ZAMBRO_GOLDEN_DIR) / "examples-compare.rpt"));
    }
    return;
  }
  EXPECT_EQ(result.exit_status, 2) << screen << notes;
  const std::string refusal = c.report + " is " + c.output;
  EXPECT_NE(screen.find(refusal + " in module "), std::string::npos) << screen;
  EXPECT_EQ(notes, "zambro: " + c.report + ": the file that " + c.output +
                       " goes to, where the two would mix (" + refusal + ")\n");
  EXPECT_EQ(screen.find(heading), std::string::npos) << "the report went to standard output";
  EXPECT_EQ(notes.find(heading), std::string::npos) << "the report went to standard error";
  const std::string report = read_file(work.path() / "compare.rpt");
  if (c.appended) {
    EXPECT_TRUE(report.starts_with(kOlderReport)) << "the older report was cut";
  } else if (c.screen_to != "compare.rpt" && c.notes_to != "compare.rpt") {
    EXPECT_EQ(report, "") << "a report was written elsewhere";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportNeverAnOutput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StandardStreamCase>& test) {
                           return std::string(test.param.name);
                         });

// The paths typed from a file that the report would replace: the run reads it, so it is an
// input like the three files, and stays as it was.
TEST(ReportNeverStandardInput, IsRefusedAndLeavesThePathsAsTheyWere) {
  ScratchDirectory work;
  copy_examples(work);
  const std::string paths = "LOCAL.DAT\nHOST.DAT\nRNET.CFG\n";
  work.write("paths.txt", paths);

  const ProgramResult result = run_program(work.path(), {"--report=paths.txt"}, "", seconds(20),
                                           {"sh", "-c", "exec \"$0\" \"$@\" <paths.txt"});

  EXPECT_EQ(result.exit_status, 2) << result.out << result.err;
  EXPECT_NE(result.out.find("paths.txt is standard input in module "), std::string::npos)
      << result.out;
  EXPECT_EQ(result.err,
            "zambro: paths.txt: the file that standard input comes from, which the run reads "
            "(paths.txt is standard input)\n");
  EXPECT_EQ(work.read("paths.txt"), paths);
}

}  // namespace
}  // namespace zambro::e2e
