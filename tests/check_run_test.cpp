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
// Clang reports the sanitizer through __has_feature instead of the macro tested above. The call
// sits in an #if of its own because a preprocessor without __has_feature could not parse it, even
// behind a defined() test in the same condition.
#define ZAMBRO_ADDRESS_SANITIZER 1
#endif
#endif

// The answers to the program's three prompts, in the order it takes them: local list, host list,
// configuration. These end in CR LF while other tests here type a bare LF, so both line ends are
// exercised.
const std::string kExamplePaths = "LOCAL.DAT\r\nHOST.DAT\r\nRNET.CFG\r\n";

// Expected bytes come from the golden directory fixed at build time, while work.read() takes what
// the program wrote in the scratch directory.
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
                "zambro: 10 conversion lines checked: 3 problems (2 names-differ, 1 not-listed), "
                "5 notes (5 unpaired)\n");
  EXPECT_EQ(work.read("compare.rpt"), golden("examples-compare.rpt"));
}

TEST(CheckRun, AnsiScreenIsThatOfARunWithoutCheck) {
  ScratchDirectory work;
  copy_examples(work);
  // The expected screen is taken from a run without the check in the same directory, so this test
  // needs no golden copy of the ANSI output.
  const std::string plain = run_program(work.path(), {"--screen=ansi"}, kExamplePaths).out;
  const ProgramResult checked =
      run_program(work.path(), {"--screen=ansi", "--check"}, kExamplePaths);
  EXPECT_EQ(checked.exit_status, 4);
  // The extra character compared is the newline that separates the screen from the findings; the
  // screen itself must be a byte-for-byte prefix.
  EXPECT_EQ(checked.out.substr(0, plain.size() + 1), plain + "\n");
  // The search starts where the plain screen ends, so the summary has to come after it and not
  // somewhere within it.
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
      "zambro: 2 conversion lines checked: 0 problems, 2 notes (2 unpaired)\n"))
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
      "zambro: 2 conversion lines checked: 0 problems, 3 notes (2 first-conference, 1 "
      "cut-short)\n"))
      << result.out;
}

// Names are code page 437: they are shown as their glyphs, and no byte of a file can
// reach the terminal as a control character.
TEST(CheckRun, NamesAreShownAsTheirGlyphs) {
  ScratchDirectory work;
  // The blank after \x82 and the bracket after \x1b also end the hex escapes, which otherwise take
  // in as many hex digits as follow. In code page 437 byte 0x82 is é and 0x1B is the left arrow.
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
  // This covers the whole output, the screen included, so an escape byte from the list may not
  // slip through there either.
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
}

// With no screen asked for, standard output holds the check's lines alone, or nothing: what a
// cron job mails.
TEST(CheckRun, NoScreenLeavesOnlyTheChecksLines) {
  ScratchDirectory work;
  copy_examples(work);
  const std::string with_screen = run_program(work.path(), {"--check"}, kExamplePaths).out;
  const std::string screen_and_gap = golden("examples-screen.txt") + "\n";
  // Has to stop the test on failure: the comparison below cuts this prefix off by its length, and
  // substr() throws when the output is shorter than that.
  ASSERT_TRUE(with_screen.starts_with(screen_and_gap));
  const ProgramResult checked =
      run_program(work.path(), {"--screen=none", "--check"}, kExamplePaths);
  EXPECT_EQ(checked.exit_status, 4);
  EXPECT_EQ(checked.out, with_screen.substr(screen_and_gap.size()));
  EXPECT_EQ(work.read("compare.rpt"), golden("examples-compare.rpt"));
  const ProgramResult plain = run_program(work.path(), {"--screen=none"}, kExamplePaths);
  EXPECT_EQ(plain.exit_status, 0);
  EXPECT_EQ(plain.out, "");
  // An input file that is not found ends the run with 1 before the check has anything to say: the
  // message goes to standard error, and standard output stays empty, without even a summary.
  const ProgramResult missing =
      run_program(work.path(), {"--screen=none", "--check"}, "LOCAL.DAT\nHOST.DAT\nnope.cfg\n");
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "zambro: nope.cfg: not found\n");
}

// What a second reading of the files shows, told as problems (status 4) while the screen and
// the report stay those of a run without the check. A case without files of its own runs on
// the examples.
struct FileCase {
  std::string name;
  // The three file names as typed at the prompts; the files below are written next to the
  // examples, so a case can mix its own files with those.
  std::string typed;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> findings;  // lines the check must print, among others
  // googletest finds this through argument-dependent lookup and shows the case's name in a
  // failure, where it would otherwise print the raw bytes of the struct.
  friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

class CheckOfTheFiles : public testing::TestWithParam<FileCase> {};

TEST_P(CheckOfTheFiles, ToldAsProblemsAfterTheSameScreenAndReport) {
  const FileCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  for (const auto& [name, bytes] : c.files) work.write(name, bytes);
  const ProgramResult plain = run_program(work.path(), {}, c.typed);
  // A run that does not complete is not checked at all, so the comparisons below would mean
  // nothing without this.
  ASSERT_EQ(plain.exit_status, 0) << plain.err;
  // Read before the second run, which writes its report to the same compare.rpt.
  const std::string plain_report = work.read("compare.rpt");
  const ProgramResult checked = run_program(work.path(), {"--check"}, c.typed);
  EXPECT_EQ(checked.exit_status, 4) << checked.out;
  EXPECT_EQ(checked.err, "");
  ASSERT_TRUE(checked.out.starts_with(plain.out + "\n")) << checked.out;
  EXPECT_EQ(work.read("compare.rpt"), plain_report);
  const std::string lines = "\n" + checked.out.substr(plain.out.size());
  for (const std::string& finding : c.findings) {
    EXPECT_NE(lines.find("\n" + finding + "\n"), std::string::npos) << finding << "\n" << lines;
  }
}

const std::string kSmallLocal =
    ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat"}}).bytes();

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckOfTheFiles,
    testing::Values(
        FileCase{"EmptyConfiguration",
                 "LOCAL.DAT\nHOST.DAT\nE.CFG\n",
                 {{"E.CFG", ""}},
                 {"E.CFG: no CONVERT lines"}},
        FileCase{"BinaryAsConfiguration",
                 "LOCAL.DAT\nHOST.DAT\nA.OUT\n",
                 {{"A.OUT", std::string("\x7f"
                                        "ELF\x02\x01\x01\x00\x00\r\n\xff\xfe\x00\x1b[2J\n",
                                        18)}},
                 {"A.OUT: no CONVERT lines"}},
        FileCase{"LowerCaseAndLeadingBlanks",
                 "LOCAL.DAT\nHOST.DAT\nL.CFG\n",
                 {{"L.CFG", "; pairs\r\nconvert=1,101\r\n\r\n   CONVERT=2,102\r\n"}},
                 {R"(L.CFG: no CONVERT lines (lines 2, 4 start with "convert" in another case or )"
                  "after blanks)"}},
        // Beside right pairings, the lines typed in lower case or indented are the problems.
        FileCase{"NearMissesBesideConvertLines",
                 "LOCAL.DAT\nHOST.DAT\nN.CFG\n",
                 {{"N.CFG", "CONVERT=3,103\r\nconvert=4,104\r\n\tCONVERT=7,107 ; DOS\r\n"}},
                 {"N.CFG:2: convert=4,104: CONVERT in another case, so compare.rpt leaves the "
                  "line out",
                  "N.CFG:3: \u25cbCONVERT=7,107 ; DOS: CONVERT after blanks, so compare.rpt leaves "
                  "the line out",
                  "zambro: 1 conversion line checked: 2 problems (2 near-miss), 21 notes (21 "
                  "unpaired)"}},
        FileCase{"MalformedForms",
                 "LOCAL.DAT\nHOST.DAT\nM.CFG\n",
                 {{"M.CFG",
                   "CONVERT 5,105\r\nCONVERT=abc,101\r\nCONVERT=,109\r\nCONVERT=\r\n"
                   "CONVERT=6 106\r\nCONVERT=1.5,101\r\nCONVERT=1,1e2\r\nCONVERT=&H10,1\r\n"
                   "CONVERT=5%,105\r\nCONVERT=70000,1\r\nCONVERTX=1,101\r\nCONVERT=1,101\r\n"}},
                 {R"(M.CFG:1: CONVERT 5,105: no "=" after CONVERT)",
                  R"(M.CFG:2: CONVERT=abc,101: the local field "abc" is not a plain whole number)",
                  "M.CFG:3: CONVERT=,109: the local field is empty",
                  "M.CFG:4: CONVERT=: the local field is empty",
                  R"(M.CFG:5: CONVERT=6 106: the local field "6 106" is not a plain whole number)",
                  R"(M.CFG:6: CONVERT=1.5,101: the local field "1.5" is not a plain whole number)",
                  R"(M.CFG:7: CONVERT=1,1e2: the host field "1e2" is not a plain whole number)",
                  R"(M.CFG:8: CONVERT=&H10,1: the local field "&H10" is not a plain whole number)",
                  R"(M.CFG:9: CONVERT=5%,105: the local field "5%" is not a plain whole number)",
                  R"(M.CFG:10: CONVERT=70000,1: the local field "70000" is outside 0 to 65,535)",
                  "M.CFG:11: CONVERTX=1,101: a letter or digit follows the word CONVERT"}},
        FileCase{"ConfigurationAsLocalList",
                 "RNET.CFG\nHOST.DAT\nRNET.CFG\n",
                 {},
                 {R"(RNET.CFG:11: the count line "CONVERT=4,104" is not a whole number from 0 )"
                  "to 65,535"}},
        FileCase{"CountOfSixOverTwoPairs",
                 "L.DAT\nHOST.DAT\nRNET.CFG\n",
                 {{"L.DAT", ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat"}})
                                .count("6")
                                .closing_lines({"WELCOME", "NEWS", "GOODBYE", "BLT1", "BLT2",
                                                "BLT3", "BLT4", "BLT5"})
                                .bytes()}},
                 {"L.DAT:11: the count says 6 conferences follow the first; the file lists 2"}},
        FileCase{"NumberListedTwice",
                 "L.DAT\nHOST.DAT\nRNET.CFG\n",
                 {{"L.DAT",
                   ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"01", "Chat"}}).bytes()}},
                 {R"(L.DAT:16: local 01 "Chat" is listed again: line 14 lists it as "Sysops")"}},
        FileCase{"SwappedLists",
                 "HOST.DAT\nLOCAL.DAT\nRNET.CFG\n",
                 {},
                 {"HOST.DAT: the local and host lists look swapped: 7 of 10 pairings would be "
                  "right the other way round, 0 are right as given"}}),
    [](const testing::TestParamInfo<FileCase>& test) { return test.param.name; });

struct UncheckedCase {
  std::string name;
  std::string typed;
  // Expected of both runs, with and without --check.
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
  // Exact equality: not even the empty line that otherwise separates screen and findings may
  // appear.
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
// Just above the loader's limit the program is mapped, but the C++ runtime found no memory for
// the reserve it throws out-of-memory from, so the first allocation ends the program before it
// has read or written anything: no more a fault of the run than a program the loader refused.
bool could_not_start(const ProgramResult& result) {
  return result.out.empty() && result.err == "terminate called without an active exception\n";
}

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
    constexpr int kCouldNotLoad = 127;  // too little even for the loader to map the program
    if (result.exit_status == kCouldNotLoad || could_not_start(result)) continue;
    ASSERT_EQ(result.signal_number, 0) << result.err;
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
  // Help is looked for on standard output, the complaint about an unknown option on standard
  // error.
  EXPECT_NE(run_program(work.path(), {"--help"}, "").out.find("--check"), std::string::npos);
  EXPECT_NE(run_program(work.path(), {"--bad"}, "").err.find("unrecognized option '--bad'"),
            std::string::npos);
}

}  // namespace
}  // namespace zambro::e2e
