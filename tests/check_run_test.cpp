// The program run unattended with --check: the findings after the screen, the summary, the exit
// status, and that the run itself, its screen and its report, are those of a run without it.
#include <gtest/gtest.h>

#include "program_run.h"
#include "testing/configuration_builder.h"
#include "testing/control_file_builder.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;

// The address sanitizer reserves more address space than any memory limit allows, so its build
// leaves out the test that runs under one; the release and clang builds run it.
#if defined(__SANITIZE_ADDRESS__)
#define ZAMBRO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZAMBRO_ADDRESS_SANITIZER 1
#endif
#endif

const std::string kExamplePaths = "LOCAL.DAT\r\nHOST.DAT\r\nRNET.CFG\r\n";

std::string golden(const std::string& name) {
  return read_file(fs::path(ZAMBRO_GOLDEN_DIR) / name);
}

TEST(CheckRun, ExamplesGiveTheirFindingsAfterTheSameScreenAndReport) {
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result = run_program(work.path(), {"--check"}, kExamplePaths);
  EXPECT_EQ(result.exit_status, 4);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            golden("examples-screen.txt") + "\n" +
                "RNET.CFG:12: local 5 \"Fishing\" paired with host 105 \"Fishing & Boats\": "
                "names differ\n"
                "RNET.CFG:13: local 6 \"For Sale\" paired with host 106 \"Buy & Sell\": names "
                "differ\n"
                "RNET.CFG:18: local 12 paired with host 112: local and host not listed\n"
                "LOCAL.DAT: note: local 0 \"Main Board\" is paired by no CONVERT line\n"
                "LOCAL.DAT: note: local 10 \"Local News\" is paired by no CONVERT line\n"
                "HOST.DAT: note: host 0 \"Main Board\" is paired by no CONVERT line\n"
                "HOST.DAT: note: host 110 \"Weather\" is paired by no CONVERT line\n"
                "HOST.DAT: note: host 111 \"Politics\" is paired by no CONVERT line\n"
                "zambro: 10 conversion lines checked: 3 problems (1 not-listed, 2 names-differ, 0 "
                "paired-twice, 0 malformed, 0 no-conversion-lines, 0 count-mismatch, 0 "
                "listed-twice, 0 lists-swapped, 0 bad-count), 5 notes (0 cut-short, 0 "
                "first-conference, 5 unpaired)\n");
  EXPECT_EQ(work.read("compare.rpt"), golden("examples-compare.rpt"));
}

TEST(CheckRun, AnsiScreenIsThatOfARunWithoutCheck) {
  ScratchDirectory work;
  copy_examples(work);
  const std::string plain = run_program(work.path(), {"--screen=ansi"}, kExamplePaths).out;
  const ProgramResult checked =
      run_program(work.path(), {"--screen=ansi", "--check"}, kExamplePaths);
  EXPECT_EQ(checked.exit_status, 4);
  EXPECT_EQ(checked.out.substr(0, plain.size() + 1), plain + "\n");
  EXPECT_NE(checked.out.find("zambro: 10 conversion lines checked: 3 problems", plain.size()),
            std::string::npos);
  EXPECT_EQ(work.read("compare.rpt"), golden("examples-compare.rpt"));
}

TEST(CheckRun, CleanMappingEndsWithStatusZero) {
  ScratchDirectory work;
  work.write("L.DAT", ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", " General"}})
                          .without_closing_lines()
                          .bytes());
  work.write("H.DAT", ControlFileBuilder({{"0", "Main"}, {"101", "SYSOPS"}, {"102", "general"}})
                          .without_closing_lines()
                          .bytes());
  work.write("C.CFG", "NODE=X\r\nCONVERT=1,101\r\nCONVERT = 2 , 102 ; chat\r\n");
  const ProgramResult result = run_program(work.path(), {"--check"}, "L.DAT\nH.DAT\nC.CFG\n");
  EXPECT_EQ(result.exit_status, 0) << result.out;
  EXPECT_TRUE(result.out.ends_with(
      "\n\nL.DAT: note: local 0 \"Main\" is paired by no CONVERT line\n"
      "H.DAT: note: host 0 \"Main\" is paired by no CONVERT line\n"
      "zambro: 2 conversion lines checked: 0 problems (0 not-listed, 0 names-differ, 0 "
      "paired-twice, 0 malformed, 0 no-conversion-lines, 0 count-mismatch, 0 listed-twice, 0 "
      "lists-swapped, 0 bad-count), 2 notes (0 cut-short, 0 first-conference, 2 unpaired)\n"))
      << result.out;
}

// A list numbered from 1 with LF line ends and a network's list numbered from 2001: the lines
// that pair their first conferences are judged by name, never "not listed".
TEST(CheckRun, FirstConferencesAreJudgedAndNoted) {
  ScratchDirectory work;
  work.write("L.DAT",
             ControlFileBuilder({{"1", "Relay Gener"}, {"2", "Relay Ads"}}).line_end("\n").bytes());
  work.write("H.DAT", ControlFileBuilder({{"2001", "Relay General"}, {"2002", "Relay Ads"}})
                          .without_closing_lines()
                          .bytes());
  work.write("C.CFG", "CONVERT=1,2001\r\nCONVERT=2,2002\r\n");
  const ProgramResult result =
      run_program(work.path(), {"--check", "--screen=none"}, "l.dat\nh.dat\nc.cfg\n");
  EXPECT_EQ(result.exit_status, 0) << result.out;
  EXPECT_TRUE(result.out.starts_with(
      "C.CFG:1: note: local 1 \"Relay Gener\" paired with host 2001 \"Relay General\": local "
      "name cut short\n"
      "C.CFG:1: note: local 1 \"Relay Gener\" is the first conference of its list, which "
      "compare.rpt leaves out\n"
      "C.CFG:1: note: host 2001 \"Relay General\" is the first conference of its list, which "
      "compare.rpt leaves out\n"
      "zambro: 2 conversion lines checked: 0 problems (0 not-listed, "))
      << result.out;
}

// Names are code page 437: they are shown as their glyphs, and no byte of a file can
// reach the terminal as a control character.
TEST(CheckRun, NamesAreShownAsTheirGlyphs) {
  ScratchDirectory work;
  work.write("L.DAT", ControlFileBuilder({{"0", "Main"}, {"1", "Caf\x82 \x1b[2J"}})
                          .without_closing_lines()
                          .bytes());
  work.write("H.DAT",
             ControlFileBuilder({{"0", "Main"}, {"101", "Bar"}}).without_closing_lines().bytes());
  work.write("C.CFG", "CONVERT=1,101\r\n");
  const ProgramResult result = run_program(work.path(), {"--check"}, "L.DAT\nH.DAT\nC.CFG\n");
  EXPECT_EQ(result.exit_status, 4) << result.out;
  EXPECT_NE(result.out.find("C.CFG:1: local 1 \"Café ←[2J\" paired with host 101 \"Bar\": names "
                            "differ\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
}

// With no screen asked for, standard output holds the check's lines alone, or nothing: what a
// cron job mails.
TEST(CheckRun, NoScreenLeavesOnlyTheChecksLines) {
  ScratchDirectory work;
  copy_examples(work);
  const std::string with_screen = run_program(work.path(), {"--check"}, kExamplePaths).out;
  const std::string screen_and_gap = golden("examples-screen.txt") + "\n";
  ASSERT_TRUE(with_screen.starts_with(screen_and_gap));
  const ProgramResult checked =
      run_program(work.path(), {"--screen=none", "--check"}, kExamplePaths);
  EXPECT_EQ(checked.exit_status, 4);
  EXPECT_EQ(checked.out, with_screen.substr(screen_and_gap.size()));
  EXPECT_EQ(work.read("compare.rpt"), golden("examples-compare.rpt"));
  const ProgramResult plain = run_program(work.path(), {"--screen=none"}, kExamplePaths);
  EXPECT_EQ(plain.exit_status, 0);
  EXPECT_EQ(plain.out, "");
  const ProgramResult missing =
      run_program(work.path(), {"--screen=none", "--check"}, "LOCAL.DAT\nHOST.DAT\nnope.cfg\n");
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "zambro: nope.cfg: not found\n");
}

struct UncheckedCase {
  std::string name;
  std::string typed;
  int exit_status;
  friend void PrintTo(const UncheckedCase& c, std::ostream* os) { *os << c.name; }
};

class CheckAfterIncompleteRun : public testing::TestWithParam<UncheckedCase> {};

TEST_P(CheckAfterIncompleteRun, ReportsNothingAndKeepsTheRunsStatus) {
  const UncheckedCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  work.write("SHORT.DAT", "only\r\nthree\r\nlines\r\n");
  const ProgramResult plain = run_program(work.path(), {}, c.typed);
  const ProgramResult checked = run_program(work.path(), {"--check"}, c.typed);
  EXPECT_EQ(checked.exit_status, c.exit_status);
  EXPECT_EQ(plain.exit_status, c.exit_status);
  EXPECT_EQ(checked.out, plain.out);
  EXPECT_EQ(checked.err, plain.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckAfterIncompleteRun,
    testing::Values(UncheckedCase{"MissingConfig", "LOCAL.DAT\nHOST.DAT\nnope.cfg\n", 1},
                    UncheckedCase{"MissingLocal", "nope.dat\nHOST.DAT\nRNET.CFG\n", 1},
                    UncheckedCase{"Fault", "SHORT.DAT\nHOST.DAT\nRNET.CFG\n", 2},
                    UncheckedCase{"CtrlC", "LOCAL.DAT\nHO\x03", 3},
                    UncheckedCase{"InputEndsEarly", "LOCAL.DAT\nHOST.DAT\n", 3}),
    [](const testing::TestParamInfo<UncheckedCase>& test) { return test.param.name; });

#ifndef ZAMBRO_ADDRESS_SANITIZER
// Under a memory limit every run ends with "Out of memory" and status 2 or completes: never
// with the library's own abort. The limits climb from too little for the run through too
// little for the check of a large configuration (the run completes, the check cannot) until
// one is enough; one run at least must have failed after the run, in the check.
TEST(CheckRun, MemoryLimitEndsAsOutOfMemory) {
  ScratchDirectory work;
  copy_examples(work);
  ConfigurationBuilder config;
  for (long i = 0; i < 200'000; ++i) config.convert(i % 2000 + 1, i % 2000 + 101);
  work.write("BIG.CFG", config.bytes());
  const std::string typed = "LOCAL.DAT\nHOST.DAT\nBIG.CFG\n";
  bool failed_in_the_check = false;
  for (int megabytes = 4; megabytes <= 256; ++megabytes) {
    const std::vector<std::string> limited = {
        "sh", "-c", "ulimit -v " + std::to_string(megabytes * 1024) + " && exec \"$0\" \"$@\""};
    const ProgramResult result =
        run_program(work.path(), {"--check"}, typed, std::chrono::seconds(20), limited);
    SCOPED_TRACE(std::to_string(megabytes) + " MiB");
    ASSERT_EQ(result.signal_number, 0) << result.err;
    constexpr int kCouldNotLoad = 127;  // too little even for the loader to map the program
    if (result.exit_status == kCouldNotLoad) continue;
    if (result.exit_status == 4) break;
    ASSERT_EQ(result.exit_status, 2) << result.err;
    ASSERT_TRUE(result.err.ends_with("zambro: Out of memory\n")) << result.err;
    if (result.out.find("CONTROL.DAT comparision in COMPARE.RPT") != std::string::npos) {
      failed_in_the_check = true;
    }
    const std::string report = work.read("compare.rpt");
    EXPECT_TRUE(report.empty() || report.ends_with("\r\n"));
  }
  EXPECT_TRUE(failed_in_the_check);
}
#endif  // ZAMBRO_ADDRESS_SANITIZER

TEST(CheckRun, HelpAndUsageName) {
  ScratchDirectory work;
  EXPECT_NE(run_program(work.path(), {"--help"}, "").out.find("--check"), std::string::npos);
  EXPECT_NE(run_program(work.path(), {"--bad"}, "").err.find("unrecognized option '--bad'"),
            std::string::npos);
}

}  // namespace
}  // namespace zambro::e2e
