// The program run unattended, its paths typed from a pipe: the final screen it prints, the report
// it writes, what it says on standard error and how it exits.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sstream>

#include "program_run.h"
#include "testing/configuration_builder.h"
#include "testing/control_file_builder.h"
#include "testing/scoped_environment_variable.h"

namespace zambro::e2e {
namespace {

// PipeStdout also compares a case's typed text with this constant to know whether the run gets all
// its paths and must write the full report.
const std::string kExamplePaths = "LOCAL.DAT\r\nHOST.DAT\r\nRNET.CFG\r\n";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // The line end after the last row adds no empty line, so a full screen gives exactly 25 entries.
  // A CR stays in its line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One cell of the ANSI dump: its glyph (UTF-8) and the PC attribute its SGR codes give.
struct DumpCell {
  std::string glyph;
  // Light grey on black, the colours a PC text screen starts with and the ones an SGR reset
  // returns to.
  int attribute = 0x07;
};

// ANSI counts red as 1 and blue as 4, the PC the other way round, so the table exchanges the
// lowest and the highest of the three colour bits: ANSI yellow, 3, becomes PC 6. The argument must
// lie in 0 to 7.
int pc_colour(int ansi) {
  static constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSwap[ansi];
}

// Walks the line once. An escape sequence changes the running attribute and adds no cell; a
// character adds one cell with the attribute then in force. Each line begins at 0x07 whatever the
// line before it did, which holds because the dump test requires every line to end with a reset.
std::vector<DumpCell> parse_ansi_line(const std::string& line) {
  std::vector<DumpCell> cells;
  int attribute = 0x07;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b') {
      const std::size_t end = line.find('m', i);
      // The codes lie between the two characters that open the sequence, ESC and "[", and the
      // closing "m".
      std::istringstream codes(line.substr(i + 2, end - i - 2));
      // Codes act from left to right, each on the result of the one before. For "0;5;93;44" the
      // attribute goes 0x07, 0x87, 0x8E, 0x9E: reset, blink, bright yellow, then blue behind it.
      for (std::string code; std::getline(codes, code, ';');) {
        const int n = code.empty() ? 0 : std::stoi(code);
        // A foreground code replaces the low four bits and keeps background and blink. A
        // background code replaces bits 4 to 6 only, since bit 7 is the blink bit and must survive
        // it.
        if (n == 0)
          attribute = 0x07;
        else if (n == 5)
          attribute |= 0x80;
        else if (n >= 30 && n <= 37)
          attribute = (attribute & 0xF0) | pc_colour(n - 30);
        else if (n >= 90 && n <= 97)
          attribute = (attribute & 0xF0) | (pc_colour(n - 90) + 8);
        else if (n >= 40 && n <= 47)
          attribute = (attribute & 0x8F) | (pc_colour(n - 40) << 4);
      }
      i = end + 1;
      continue;
    }
    // The first byte of a UTF-8 character tells its length, so a frame glyph of three bytes
    // becomes one cell and the cell index stays equal to the screen column.
    std::size_t length = 1;
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c >= 0xF0)
      length = 4;
    else if (c >= 0xE0)
      length = 3;
    else if (c >= 0xC0)
      length = 2;
    cells.push_back({line.substr(i, length), attribute});
    i += length;
  }
  return cells;
}

// The plain reference run: screen and report are compared byte for byte with the golden files, so
// any change of spacing or line ends shows here first.
TEST(PipeRun, ExamplesGiveTheFinishedScreenAndReport) {
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result = run_program(work.path(), {}, kExamplePaths);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            read_file(std::filesystem::path(ZAMBRO_GOLDEN_DIR) / "examples-screen.txt"));
  EXPECT_EQ(work.read("compare.rpt"),
            read_file(std::filesystem::path(ZAMBRO_GOLDEN_DIR) / "examples-compare.rpt"));
}

// A build for another machine, run as ZAMBRO_BINARY, shows and writes on the examples what the
// native program does: each form of the final screen, the check and the JSON.
TEST(PipeRun, AnotherBuildMatchesTheNativeProgramOnTheExamples) {
  if (!testing_another_build()) GTEST_SKIP() << "the program under test is the native one";
  // In the last form two paths are arguments while the input still holds three lines. Whatever a
  // form makes of its input, both programs get the same bytes and must agree.
  const std::vector<std::vector<std::string>> forms = {
      {}, {"--screen=ansi"}, {"--check"}, {"--json"}, {"--check", "LOCAL.DAT", "HOST.DAT"}};
  for (const std::vector<std::string>& arguments : forms) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    // Each program gets a directory of its own; in a shared one the second run would replace the
    // first one's report before the two were compared.
    ScratchDirectory other;
    ScratchDirectory native;
    copy_examples(other);
    copy_examples(native);
    const ProgramResult ran = run_program(other.path(), arguments, kExamplePaths);
    const ProgramResult expected = run_native_program(native.path(), arguments, kExamplePaths);
    EXPECT_EQ(ran.out, expected.out);
    EXPECT_EQ(ran.err, expected.err);
    EXPECT_EQ(ran.exit_status, expected.exit_status);
    EXPECT_EQ(other.read("compare.rpt"), native.read("compare.rpt"));
  }
}

TEST(PipeRun, AnsiDumpShowsEveryRegionInItsColours) {
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result = run_program(work.path(), {"--screen=ansi"}, kExamplePaths);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 25u);
  std::vector<std::vector<DumpCell>> screen;
  for (const std::string& line : lines) {
    // The reset keeps one row's colours from running into the next, and lets parse_ansi_line treat
    // every row by itself.
    EXPECT_TRUE(line.ends_with("\x1b[0m"));
    screen.push_back(parse_ansi_line(line));
    ASSERT_EQ(screen.back().size(), 80u);
  }
  // Rows and columns count from 1, as on the screen. The assertions above guarantee 25 rows of 80
  // cells, so positions within those bounds need no check here.
  auto cell = [&](int row, int column) -> const DumpCell& {
    return screen[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  };
  auto attribute = [&](int row, int column) { return cell(row, column).attribute; };
  auto glyph = [&](int row, int column) { return cell(row, column).glyph; };
  EXPECT_EQ(glyph(1, 1), "┌");
  // The frame is 79 columns wide, not 80; its right edge is looked for in column 79.
  EXPECT_EQ(glyph(1, 79), "┐");
  EXPECT_EQ(glyph(7, 1), "└");
  EXPECT_EQ(glyph(4, 79), "│");
  for (int column = 1; column <= 79; ++column) {
    // 0x0A is bright green on black. Attributes hold the background in the high digit and the
    // foreground in the low one.
    EXPECT_EQ(attribute(1, column), 0x0A);
    EXPECT_EQ(attribute(7, column), 0x0A);
  }
  for (int column = 18; column <= 62; ++column) EXPECT_EQ(attribute(3, column), 0x0F);
  for (int row = 9; row <= 11; ++row) {
    // Labels are yellow on blue. The bars beside them are blue on light grey and 40 columns wide,
    // from 25 to 64, the width that the tests of long paths rely on.
    for (int column = 5; column <= 22; ++column) EXPECT_EQ(attribute(row, column), 0x1E) << row;
    for (int column = 25; column <= 64; ++column) EXPECT_EQ(attribute(row, column), 0x71) << row;
  }
  for (int column = 5; column <= 40; ++column) EXPECT_EQ(attribute(13, column), 0x0F);
  // Result rows: every glyph white on black; cells a row never reached are blanks on black.
  for (int row = 15; row <= 23; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // The foreground of a blank cannot be seen, so only its background is checked, by the next
      // expectation.
      if (glyph(row, column) != " ") {
        EXPECT_EQ(attribute(row, column), 0x0F) << row << "," << column;
      }
      EXPECT_EQ(attribute(row, column) & 0xF0, 0x00) << row << "," << column;
    }
  }
  // Row 15 holds the first result, and here the blanks between its columns must be bright white as
  // well.
  for (int column = 1; column <= 69; ++column) EXPECT_EQ(attribute(15, column), 0x0F) << column;
  // 0x9E is yellow on blue with the blink bit set. The cells just outside, columns 20 and 59, must
  // be plain again, so the blinking stops exactly at the message's ends.
  for (int column = 21; column <= 58; ++column) EXPECT_EQ(attribute(24, column), 0x9E);
  EXPECT_EQ(attribute(24, 20), 0x07);
  EXPECT_EQ(attribute(24, 59), 0x07);
}

struct EndCase {
  std::string name;
  std::string typed;
  int exit_status;
  std::string screen_text;  // a line of the screen dump that must be there (prefix)
  std::string err;          // standard error, exactly
  // kNone means that no report may exist after the run, kWritten that one must, and
  // kConfigUntouched that compare.rpt is itself the configuration and must keep its bytes.
  enum Report { kNone, kWritten, kConfigUntouched } report;
  // GoogleTest finds this overload by the argument's type and prints the case's name instead of
  // the whole structure.
  friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class PipeEnd : public testing::TestWithParam<EndCase> {};

TEST_P(PipeEnd, EndsWithItsMessageAndStatus) {
  const EndCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  work.write("SHORT.DAT", "only\r\nthree\r\nlines\r\n");
  const std::string config = work.read("RNET.CFG");
  // Must be written before the run: the ConfigIsTheReport case types this name as its
  // configuration, and the program must refuse to open it a second time as the report.
  if (c.report == EndCase::kConfigUntouched) work.write("compare.rpt", config);
  const ProgramResult result = run_program(work.path(), {}, c.typed);
  EXPECT_EQ(result.exit_status, c.exit_status) << result.out << result.err;
  EXPECT_EQ(result.err, c.err);
  const std::vector<std::string> lines = lines_of(result.out);
  // A run that fails or is broken off still prints the whole screen of 25 rows, so its message can
  // be looked for there.
  EXPECT_EQ(lines.size(), 25u);
  bool found = false;
  for (const std::string& line : lines) found |= line.find(c.screen_text) != std::string::npos;
  EXPECT_TRUE(found) << "missing: " << c.screen_text << "\n" << result.out;
  EXPECT_EQ(work.exists("compare.rpt"), c.report != EndCase::kNone);
  if (c.report == EndCase::kConfigUntouched) {
    EXPECT_EQ(work.read("compare.rpt"), config);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PipeEnd,
    testing::Values(
        EndCase{"MissingLocal", "nope.dat\nHOST.DAT\nRNET.CFG\n", 1, "    File:nope.dat not found",
                "zambro: nope.dat: not found\n", EndCase::kNone},
        EndCase{"MissingHost", "LOCAL.DAT\nsub/nope.dat\nRNET.CFG\n", 1,
                "    File:sub/nope.dat not found", "zambro: sub/nope.dat: not found\n",
                EndCase::kNone},
        EndCase{"MissingConfig", "LOCAL.DAT\nHOST.DAT\n./nope.cfg\n", 1,
                "    File:./nope.cfg not found", "zambro: nope.cfg: not found\n", EndCase::kNone},
        EndCase{"ShortControlFile", "SHORT.DAT\nHOST.DAT\nRNET.CFG\n", 2,
                "Input past end of file in module CTLCHECK at address ",
                "zambro: SHORT.DAT:4: the file ends where a line of the BBS's details "
                "is due (Input past end of file)\n",
                EndCase::kNone},
        EndCase{"CtrlC", "LOCAL.DAT\nHO\x03", 3, "HO*Break*", "", EndCase::kNone},
        EndCase{"InputEndsEarly", "LOCAL.DAT\nHOST.DAT\n", 3,
                "Input ended before all paths were entered",
                "zambro: Input ended before all paths were entered\n", EndCase::kNone},
        EndCase{"UntypableCharacter", "LOCAL.DAT\n\xe2\x82\xac\n", 3,
                "input line 2: U+20AC is not in code page 437",
                "zambro: input line 2: U+20AC is not in code page 437\n", EndCase::kNone},
        EndCase{"UntypableAfterRedoFromStart", "LOCAL.DAT\na,b\n\xff\n", 3,
                "input line 3: byte FF is not UTF-8",
                "zambro: input line 2 refused: put a path with a comma in double "
                "quotes\nzambro: input line 3: byte FF is not UTF-8\n",
                EndCase::kNone},
        EndCase{"RefusedLastLine", "LOCAL.DAT\r\nHOST.DAT\r\n\"my dir\"\\RNET.CFG", 3,
                "Input ended before all paths were entered",
                "zambro: input line 3 refused: put the whole path in double quotes\n"
                "zambro: Input ended before all paths were entered\n",
                EndCase::kNone},
        EndCase{"NoInputAtAll", "", 3, "Input ended before all paths were entered",
                "zambro: Input ended before all paths were entered\n", EndCase::kNone},
        EndCase{"LastPathWithoutLineEnd", "LOCAL.DAT\nHOST.DAT\nRNET.CFG", 0,
                "CONTROL.DAT comparision in COMPARE.RPT", "", EndCase::kWritten},
        EndCase{"ConfigIsTheReport", "LOCAL.DAT\nHOST.DAT\ncompare.rpt\n", 2,
                "File already open in module",
                "zambro: compare.rpt: the file is open already, under this or another "
                "name (File already open)\n",
                EndCase::kConfigUntouched}),
    [](const testing::TestParamInfo<EndCase>& test) { return test.param.name; });

// Standard output that cannot be written: the run still writes its report, the reason is told
// on standard error, and a run that went well ends as a fault, as does the text of --help or
// --version. A run that failed already keeps
// its own status.
struct StdoutCase {
  std::string name;
  // This text is pasted into the shell's script unquoted, so it must be valid shell syntax.
  std::string redirection;  // of standard output, as a shell writes it
  std::vector<std::string> arguments;
  std::string typed;
  int exit_status;
  std::string err;  // standard error, exactly
  friend void PrintTo(const StdoutCase& c, std::ostream* os) { *os << c.name; }
};

class PipeStdout : public testing::TestWithParam<StdoutCase> {};

TEST_P(PipeStdout, FailedWriteIsToldAndEndsAsAFault) {
  const StdoutCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  // The shell receives the program as $0 and its arguments as $@. It sets up the redirection and
  // is then replaced through exec, so the status and signal seen here are the program's own and
  // not the shell's.
  const std::vector<std::string> shell = {"sh", "-c", "exec \"$0\" \"$@\" " + c.redirection};
  const ProgramResult result =
      run_program(work.path(), c.arguments, c.typed, std::chrono::seconds(20), shell);
  // The failed write must lead to an ordinary exit, not to an end by signal.
  EXPECT_EQ(result.signal_number, 0);
  EXPECT_EQ(result.exit_status, c.exit_status);
  EXPECT_EQ(result.err, c.err);
  // Only the cases that type all three existing paths reach the report; there it must be complete
  // although the screen was lost.
  if (c.typed == kExamplePaths) {
    EXPECT_EQ(work.read("compare.rpt"),
              read_file(std::filesystem::path(ZAMBRO_GOLDEN_DIR) / "examples-compare.rpt"));
  }
}

// The second half of each text is the system's own wording for the error: ENOSPC when writing to
// /dev/full, EBADF when writing to a descriptor that is closed.
const std::string kFull = "zambro: standard output: No space left on device\n";
const std::string kClosed = "zambro: standard output: Bad file descriptor\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, PipeStdout,
    testing::Values(StdoutCase{"DumpOnAFullDevice", ">/dev/full", {}, kExamplePaths, 2, kFull},
                    StdoutCase{"DumpClosed", ">&-", {}, kExamplePaths, 2, kClosed},
                    StdoutCase{
                        "CheckOnAFullDevice", ">/dev/full", {"--check"}, kExamplePaths, 2, kFull},
                    StdoutCase{"CheckClosed", ">&-", {"--check"}, kExamplePaths, 2, kClosed},
                    StdoutCase{"HelpOnAFullDevice", ">/dev/full", {"--help"}, "", 2, kFull},
                    StdoutCase{"VersionOnAFullDevice", ">/dev/full", {"-V"}, "", 2, kFull},
                    StdoutCase{"VersionClosed", ">&-", {"--version"}, "", 2, kClosed},
                    StdoutCase{"MissingFileKeepsItsStatus",
                               ">/dev/full",
                               {"--check"},
                               "LOCAL.DAT\nHOST.DAT\nnope.cfg\n",
                               1,
                               "zambro: nope.cfg: not found\n" + kFull},
                    StdoutCase{"InputEndedKeepsItsStatus",
                               ">/dev/full",
                               {},
                               "LOCAL.DAT\n",
                               3,
                               "zambro: Input ended before all paths were entered\n" + kFull}),
    [](const testing::TestParamInfo<StdoutCase>& test) { return test.param.name; });

// A parent may start the program with standard descriptors closed. A closed input is an input
// that has ended, not a wait for ever on whatever the program opened next under its number.
struct ClosedCase {
  const char* name;
  const char* redirections;  // for the shell that starts zambro
  // False where standard output and standard error are closed as well: nothing can be captured
  // then, and only the status and the absent report are compared.
  bool output_seen;
  friend void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }
};

class PipeClosedDescriptors : public testing::TestWithParam<ClosedCase> {};

TEST_P(PipeClosedDescriptors, ClosedInputEndsBeforeAllPathsWereEntered) {
  const ClosedCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  const std::string script = std::string("exec \"$0\" \"$@\" ") + c.redirections;
  const ProgramResult result =
      run_program(work.path(), {}, kExamplePaths, std::chrono::seconds(20), {"sh", "-c", script});
  EXPECT_EQ(result.exit_status, 3) << result.out << result.err;
  EXPECT_FALSE(work.exists("compare.rpt"));
  if (!c.output_seen) return;
  EXPECT_EQ(result.err, "zambro: Input ended before all paths were entered\n");
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[9], "Input ended before all paths were entered") << result.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, PipeClosedDescriptors,
                         testing::Values(ClosedCase{"Input", "<&-", true},
                                         ClosedCase{"AllThree", "<&- >&- 2>&-", false}),
                         [](const testing::TestParamInfo<ClosedCase>& test) {
                           return test.param.name;
                         });

TEST(PipeRun, MissingHostMessageStandsOnRow21) {
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result = run_program(work.path(), {}, "LOCAL.DAT\nnope.dat\nRNET.CFG\n");
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 25u);
  // The index counts from 0, so 20 is row 21. The counts would stand on row 13, which must still
  // be empty because the run stops before it has both lists.
  EXPECT_EQ(lines[20], "    File:nope.dat not found");
  EXPECT_EQ(lines[12], "");  // no counts yet
}

// Four lines are typed for three paths: the refused first line takes no field, and the next line
// is read for the same one. The run then finishes normally with the refusal as its only message.
TEST(PipeRun, UnquotedCommaIsTakenAgainBelowTheField) {
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result = run_program(work.path(), {}, "a,b\nLOCAL.DAT\nHOST.DAT\nRNET.CFG\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "zambro: input line 1 refused: put a path with a comma in double quotes\n");
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 25u);
  // Only the 15 characters of the message are compared, because the configuration's field shares
  // this row and may fill the columns after it.
  EXPECT_EQ(lines[10].substr(0, 15), "Redo from start");
  EXPECT_NE(lines[8].find("LOCAL.DAT"), std::string::npos);
}

// What the typing wrote past a bar is gone once the path is taken: blanks before a path, the
// quotes around a path of 40 characters.
TEST(PipeRun, TypingPastTheBarLeavesNothingBehind) {
  // Sixteen times "./" and the eight letters of "HOST.DAT" make 40 characters, exactly the width
  // of the bar, and still name the same file.
  std::string forty;
  for (int i = 0; i < 16; ++i) forty += "./";
  forty += "HOST.DAT";
  const std::vector<std::string> golden =
      lines_of(read_file(std::filesystem::path(ZAMBRO_GOLDEN_DIR) / "examples-screen.txt"));
  // Both inputs are wider than the bar while being typed: 35 blanks and 8 letters make 43
  // characters, 40 and two quotes make 42.
  for (const std::string& host : {std::string(35, ' ') + "HOST.DAT", "\"" + forty + "\""}) {
    SCOPED_TRACE(host);
    ScratchDirectory work;
    copy_examples(work);
    const ProgramResult result =
        run_program(work.path(), {}, "LOCAL.DAT\n" + host + "\nRNET.CFG\n");
    EXPECT_EQ(result.exit_status, 0) << result.err;
    std::vector<std::string> expected = golden;
    // The blanks are dropped from the path, so that run must match the golden screen in full. The
    // quoted path differs from it only in the text on the host's bar.
    if (host.starts_with('"')) expected[9] = "     Host Control DAT:  " + forty;
    EXPECT_EQ(lines_of(result.out), expected);
  }
}

// The typed paths have 49 and 100 characters, both wider than the bar of 40. The host list is
// moved into the long directory, so it can be opened only if the whole path is kept behind the
// shortened display.
TEST(PipeRun, LongPathsAreCutOnTheirBarsAndUsedWhole) {
  ScratchDirectory work;
  copy_examples(work);
  const std::string dir = std::string(50, 'a') + "/" + std::string(40, 'b');
  std::filesystem::create_directories(work.path() / dir);
  std::filesystem::rename(work.path() / "HOST.DAT", work.path() / dir / "HOST.DAT");
  std::string local;
  for (int i = 0; i < 20; ++i) local += "./";
  local += "LOCAL.DAT";
  const ProgramResult result =
      run_program(work.path(), {}, local + "\n" + dir + "/HOST.DAT\nRNET.CFG\n");
  EXPECT_EQ(result.exit_status, 0) << result.out;
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 25u);
  // 39 characters and the mark fill the 40 columns. The bar shows the path in upper case, although
  // the directories exist in lower case only.
  EXPECT_EQ(lines[9], "     Host Control DAT:  " + std::string(39, 'A') + "»");
  // The label of the next row must be whole, which shows that the long path above it left nothing
  // there.
  EXPECT_EQ(lines[10].substr(0, 24), "     RNET Config File:  ");
  EXPECT_EQ(work.read("compare.rpt"),
            read_file(std::filesystem::path(ZAMBRO_GOLDEN_DIR) / "examples-compare.rpt"));
}

// "~" is the home directory that HOME names; the bars show the paths as typed, and the report
// is written in the current directory, not in the home.
TEST(PipeRun, ATildeIsTheHomeDirectory) {
  // The input files are put in the home directory alone and the working directory stays empty, so
  // the run can succeed only if "~" is replaced.
  ScratchDirectory home;
  copy_examples(home);
  ScratchDirectory work;
  // Must be set before the run and stay alive until it ends, as the program takes HOME from the
  // environment it is started with.
  const ScopedEnvironmentVariable home_variable("HOME", home.path().string());
  // The three lines also vary the spelling: a name in lower case for LOCAL.DAT, and a backslash as
  // the separator after "~".
  const ProgramResult result =
      run_program(work.path(), {}, "~/local.dat\n~\\HOST.DAT\n~/RNET.CFG\n");
  EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[8], "    Local Control DAT:  ~/LOCAL.DAT");
  EXPECT_EQ(lines[9], "     Host Control DAT:  ~\\HOST.DAT");
  EXPECT_EQ(work.read("compare.rpt"),
            read_file(std::filesystem::path(ZAMBRO_GOLDEN_DIR) / "examples-compare.rpt"));
  EXPECT_FALSE(home.exists("compare.rpt"));
}

TEST(PipeRun, CommandLine) {
  ScratchDirectory work;
  const ProgramResult help = run_program(work.path(), {"--help"}, "");
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("--screen"), std::string::npos);
  const ProgramResult version = run_program(work.path(), {"--version"}, "");
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_TRUE(version.out.starts_with("zambro "));
  const ProgramResult bad = run_program(work.path(), {"--frobnicate"}, "");
  // 64 is the customary status for wrong usage (EX_USAGE). It lies apart from the run's own
  // statuses 0 to 4, so a script can tell a mistyped option from a failed comparison.
  EXPECT_EQ(bad.exit_status, 64);
  EXPECT_NE(bad.err.find("--help"), std::string::npos);
  // The hint goes to standard error alone, so output sent to a file stays empty on a mistake.
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(run_program(work.path(), {"--screen=html"}, "").exit_status, 64);
}

}  // namespace
}  // namespace zambro::e2e

namespace zambro::e2e {
namespace {

// The count is shown as text and not as a number. The local "  1  " keeps its blanks on both
// sides, while the host's " 1  " loses those after the digit and keeps the one before it. Printing
// a parsed number would give the same text for both lists.
TEST(PipeRun, CountLinesAreShownAsReadTheHostOneWithoutTrailingBlanks) {
  ScratchDirectory work;
  work.write("L.DAT", ControlFileBuilder({{"0", "Main"}, {"1", "One"}}).count("  1  ").bytes());
  work.write("H.DAT", ControlFileBuilder({{"0", "Main"}, {"7", "One"}}).count(" 1  ").bytes());
  work.write("C.CFG", "CONVERT=1,7\r\n");
  const ProgramResult result = run_program(work.path(), {}, "L.DAT\nH.DAT\nC.CFG\n");
  ASSERT_EQ(result.exit_status, 0) << result.out;
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[12], "    Local BBS Configured for   :   1   Conferences");
  EXPECT_EQ(lines[13], "    Host BBS Configured for    :  1 Conferences");
}

TEST(PipeRun, ListsFromRealBbsSoftwareLoadOrEndWithAClearMessage) {
  const std::filesystem::path samples = ZAMBRO_SAMPLES_DIR;
  if (!std::filesystem::is_directory(samples)) {
    // A fresh clone has no samples beside it and skips them; CI must not lose them silently.
    if (std::getenv("CI") != nullptr) FAIL() << "CI is set and " << samples << " is missing";
    GTEST_SKIP() << "no sample lists beside the repository";
  }
  for (const auto& entry : std::filesystem::directory_iterator(samples)) {
    // Other files may lie beside the lists; only those with this extension are taken as samples.
    if (entry.path().extension() != ".dat") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ScratchDirectory work;
    // Pair every number the sample might carry with itself, so that each listed conference
    // appears on both sides of a row.
    ConfigurationBuilder config;
    config.line("; pairs each conference of the list with itself");
    // Nine pairs give nine rows whatever the list holds: a number that the list lacks leaves its
    // row empty, so the number of rows below does not depend on the sample.
    for (int n : {0, 1, 2, 3, 4, 5, 2001, 2002, 2006}) config.convert(n, n);
    work.write("SELF.CFG", config.bytes());
    const std::string path = entry.path().string();
    const ProgramResult result = run_program(work.path(), {}, typed_paths(path, path, "SELF.CFG"));
    const std::string before = read_file(entry.path());
    // Only two ends are allowed: a finished report, or a fault for a list that stops too early.
    // Status 1 would mean that the sample was not even found.
    ASSERT_TRUE(result.exit_status == 0 || result.exit_status == 2) << result.out;
    if (result.exit_status == 2) {
      // Each list ends at a line of its own; the note names the file, that line and what was due.
      EXPECT_TRUE(result.err.starts_with("zambro: " + path + ":")) << result.err;
      EXPECT_NE(result.err.find(": the file ends where "), std::string::npos) << result.err;
      EXPECT_TRUE(result.err.ends_with(" is due (Input past end of file)\n")) << result.err;
      continue;
    }
    const std::string report = work.read("compare.rpt");
    // Three heading lines and one row for each of the nine CONVERT lines; the comment line in the
    // configuration adds none.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3 + 9);
    // Every row shows the same conference on both sides, or nothing on either.
    std::istringstream rows(report);
    std::string row;
    // The heading has no conferences in it, so its three lines are passed over before the sides
    // are compared.
    for (int skip = 0; skip < 3; ++skip) std::getline(rows, row);
    // Trimming lets fields of different width be compared, a name of 29 columns with one of 30.
    // For a field of blanks only, find_last_not_of gives npos, and adding 1 wraps it to 0, so the
    // result is empty. A row that ends before the field gives an empty one too.
    auto field = [](const std::string& text, std::size_t from, std::size_t length) {
      if (from >= text.size()) return std::string();
      std::string f = text.substr(from, length);
      return f.substr(0, f.find_last_not_of(' ') + 1);
    };
    while (std::getline(rows, row)) {
      row.pop_back();                                            // CR
      EXPECT_EQ(field(row, 0, 29), field(row, 39, 30)) << row;   // names
      EXPECT_EQ(field(row, 29, 10), field(row, 69, 20)) << row;  // numbers
    }
    EXPECT_EQ(read_file(entry.path()), before);
  }
}

}  // namespace
}  // namespace zambro::e2e

namespace zambro::e2e {
namespace {

class PipeSignal : public testing::TestWithParam<int> {};

// A signal from outside while the window fills ends the run by that signal, and the report
// keeps its heading and whole rows: every row written before the signal, cut at a row's end.
TEST_P(PipeSignal, EndsTheRunAndTheReportKeepsWholeRows) {
  const int signal_number = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  work.write("ONE.CFG", "CONVERT=1,101\r\n");
  ASSERT_EQ(run_program(work.path(), {}, "LOCAL.DAT\nHOST.DAT\nONE.CFG\n").exit_status, 0);
  const std::string one = work.read("compare.rpt");
  // The report of one row: three heading lines, then the row.
  std::size_t heading_end = 0;
  for (int line = 0; line < 3; ++line) heading_end = one.find('\n', heading_end) + 1;
  const std::string heading = one.substr(0, heading_end);
  const std::string row = one.substr(heading_end);

  std::string config;
  for (int i = 0; i < 3'000'000; ++i) config += "CONVERT=1,101\r\n";
  work.write("BIG.CFG", config);
  config.clear();
  // The signal comes once the report holds rows: the run is then in the window, its signals
  // caught, however slowly it started.
  const auto rows_written = [&](pid_t) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(work.path() / "compare.rpt", error);
    return !error && size > heading.size();
  };
  const ProgramResult result = run_program(
      work.path(), {}, "LOCAL.DAT\nHOST.DAT\nBIG.CFG\n",
      {.limit = std::chrono::seconds(60),
       .interruption = Interruption{signal_number, std::chrono::milliseconds(0), rows_written}});
  const std::string report = work.read("compare.rpt");
  ASSERT_TRUE(report.starts_with(heading));
  const std::string rows = report.substr(heading.size());
  ASSERT_EQ(rows.size() % row.size(), 0u) << "a row was cut";
  for (std::size_t at = 0; at < rows.size(); at += row.size()) {
    ASSERT_EQ(rows.compare(at, row.size(), row), 0) << "row " << at / row.size();
  }
  if (result.signal_number == 0) {
    // The run was done before the signal came: then the report is whole.
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(rows.size() / row.size(), 3'000'000u);
    return;
  }
  EXPECT_EQ(result.signal_number, signal_number);
  EXPECT_EQ(result.out, "");  // no screen dump after a signal
  EXPECT_LT(rows.size() / row.size(), 3'000'000u);
}

// For each of these signals the default action is to end the process, so a program that handles
// them only to save its report must still end by them.
INSTANTIATE_TEST_SUITE_P(Signals, PipeSignal,
                         testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1,
                                         SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ));

TEST(PipeSignalIgnored, ASignalThatTheParentIgnoresLeavesTheRunAlone) {
  ScratchDirectory work;
  copy_examples(work);
  // The signal comes while the run writes its rows; a run that ends before is tried again on
  // ten times the lines, since an ignored signal that never came proves nothing.
  bool sent = false;
  for (int rows = 300'000; !sent && rows <= 3'000'000; rows *= 10) {
    std::string config;
    for (int i = 0; i < rows; ++i) config += "CONVERT=3,103\r\n";
    work.write("BIG.CFG", config);
    std::filesystem::remove(work.path() / "compare.rpt");
    const auto rows_written = [&](pid_t) {
      std::error_code error;
      const std::uintmax_t size = std::filesystem::file_size(work.path() / "compare.rpt", error);
      return !error && size > 1000;
    };
    const ProgramResult result = run_program(
        work.path(), {}, "LOCAL.DAT\nHOST.DAT\nBIG.CFG\n",
        {.limit = std::chrono::seconds(60),
         .launcher = {"sh", "-c", "trap '' USR1; exec \"$0\" \"$@\""},
         .interruption = Interruption{SIGUSR1, std::chrono::milliseconds(0), rows_written}});
    EXPECT_EQ(result.signal_number, 0);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    sent = result.interruption_sent;
  }
  EXPECT_TRUE(sent) << "every run ended before the signal could be sent";
}

// A report that outgrows the file size limit (RLIMIT_FSIZE) raises SIGXFSZ: the run ends by it
// like by any signal, or, where the parent ignores it, with the write's fault as a full disk.
struct SizeLimitCase {
  const char* name;
  // Shell text placed directly before the ulimit command, so one that is not empty must end with a
  // semicolon.
  const char* trap;
  // Is -1 where the run ends by a signal, since there is no exit status then; signal_number is 0
  // in the opposite case.
  int exit_status;
  int signal_number;
  const char* err;
  friend void PrintTo(const SizeLimitCase& c, std::ostream* os) { *os << c.name; }
};

class PipeFileSizeLimit : public testing::TestWithParam<SizeLimitCase> {};

TEST_P(PipeFileSizeLimit, EndsTheRunByTheSignalOrAsADiskFull) {
  const SizeLimitCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  std::string config;
  for (int i = 0; i < 20'000; ++i) config += "CONVERT=3,103\r\n";
  work.write("BIG.CFG", config);
  // 64 blocks of 512 bytes: far less than the report of 20,000 rows.
  const std::string script = std::string(c.trap) + "ulimit -f 64; exec \"$0\" \"$@\"";
  // The shell sets the limit on itself and then becomes the program, which inherits both the limit
  // and the ignored signal.
  const ProgramResult result = run_program(work.path(), {}, "LOCAL.DAT\nHOST.DAT\nBIG.CFG\n",
                                           std::chrono::seconds(20), {"sh", "-c", script});
  EXPECT_EQ(result.signal_number, c.signal_number);
  EXPECT_EQ(result.exit_status, c.exit_status);
  EXPECT_EQ(result.err, c.err);
  // The limit is 32,768 bytes. The report may be shorter, but not longer, and it must exist even
  // though the run failed.
  EXPECT_LE(work.read("compare.rpt").size(), 64u * 512u);
}

// With the signal at its default the run dies silently. With it ignored the write itself fails
// with EFBIG, and the program names that reason and ends with 2, as for a full disk.
INSTANTIATE_TEST_SUITE_P(Cases, PipeFileSizeLimit,
                         testing::Values(SizeLimitCase{"Signalled", "", -1, SIGXFSZ, ""},
                                         SizeLimitCase{"Ignored", "trap '' XFSZ; ", 2, 0,
                                                       "zambro: compare.rpt: File too large "
                                                       "(Disk full)\n"}),
                         [](const testing::TestParamInfo<SizeLimitCase>& test) {
                           return test.param.name;
                         });

}  // namespace
}  // namespace zambro::e2e
