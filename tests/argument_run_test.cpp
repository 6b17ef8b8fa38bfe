// Paths and options on the command line, from a pipe: paths given in place of typing them, the
// GNU command line's refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "program_run.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;

// The order is the order of the prompts (local list, host list, configuration), so the first n
// entries can become arguments and the rest typed answers without any renaming.
const std::vector<std::string> kExamplePaths = {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"};

// The line feed is dropped and a final one starts no extra line, so a dump of 25 rows that each
// end in a line feed gives 25 entries. A carriage return would stay at the end of its entry.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// ZAMBRO_GOLDEN_DIR comes from the build as a macro. Callers compare the whole text, line ends
// included, so a golden file must keep its exact bytes.
std::string golden(const std::string& name) {
  return read_file(fs::path(ZAMBRO_GOLDEN_DIR) / name);
}

// The first `given` example paths are arguments, the others typed: the screen and the report
// are those of all three typed. With all three given, what standard input holds is never read.
class GivenPaths : public testing::TestWithParam<std::size_t> {};

TEST_P(GivenPaths, RunAsIfTyped) {
  const std::size_t given = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  // Splits the three paths at `given`: with 1, the arguments are {"LOCAL.DAT"} and the loop below
  // types "HOST.DAT\nRNET.CFG\n". The cast to a signed type matches the iterator's difference
  // type.
  const std::vector<std::string> arguments(kExamplePaths.begin(),
                                           kExamplePaths.begin() + static_cast<long>(given));
  std::string typed;
  for (std::size_t i = given; i < kExamplePaths.size(); ++i) typed += kExamplePaths[i] + "\n";
  // With 3 given the loop adds nothing, so standard input gets text that is no example path, plus
  // a Ctrl-C byte. The exact comparisons below then show whether those bytes left a mark on the
  // run.
  if (given == kExamplePaths.size()) typed = "never,read\n\x03";
  const ProgramResult result = run_program(work.path(), arguments, typed);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, golden("examples-screen.txt"));
  EXPECT_EQ(work.read("compare.rpt"), golden("examples-compare.rpt"));
}

// 0 is the baseline with every path typed, and 3 is the edge where no prompt is left to answer.
// All four counts must match the same two golden files.
INSTANTIATE_TEST_SUITE_P(Counts, GivenPaths, testing::Values(0, 1, 2, 3));

// A given path is a file name as it stands: no quotes or commas taken apart, no blanks dropped,
// a leading "-" after "--"; its native bytes are opened, and the bar shows them in code page
// 437, "?" for what it lacks.
struct LiteralCase {
  // Also the suffix of the generated test name, so it must be unique in its suite and made of
  // letters, digits and underscores only.
  const char* name;
  std::string file;  // the local list is copied to this name
  std::vector<std::string> arguments;
  std::string bar;  // row 9 from column 25, trailing blanks cut
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const LiteralCase& c, std::ostream* os) {
  *os << c.name;
}

class LiteralPath : public testing::TestWithParam<LiteralCase> {};

TEST_P(LiteralPath, IsOpenedAsGiven) {
  const LiteralCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  // The copy has the same content as LOCAL.DAT, which is why the report must still equal the
  // golden one though the list has another name.
  work.write(c.file, work.read("LOCAL.DAT"));
  const ProgramResult result = run_program(work.path(), c.arguments, "");
  EXPECT_EQ(result.exit_status, 0) << result.err << result.out;
  const std::vector<std::string> lines = lines_of(result.out);
  // An ASSERT and not an EXPECT: a shorter dump must end the test here, before lines[8] is indexed
  // out of range.
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[8], "    Local Control DAT:  " + c.bar);
  EXPECT_EQ(work.read("compare.rpt"), golden("examples-compare.rpt"));
}

// The literals are split after \x9F because a hex escape swallows every hex digit that follows,
// and the "e" would become part of it. In that case the file and the argument differ in the case
// of their ASCII letters, so the name must be matched regardless of case. The last case expects
// one "?" for a character of three bytes, not three.
INSTANTIATE_TEST_SUITE_P(Cases, LiteralPath,
                         testing::Values(LiteralCase{"CommaAndBlanks",
                                                     " my list, \"v2\" ",
                                                     {" my list, \"v2\" ", "HOST.DAT", "RNET.CFG"},
                                                     " MY LIST, \"V2\""},
                                         LiteralCase{
                                             "DashAfterTheEndOfOptions",
                                             "-odd-name.dat",
                                             {"--", "-odd-name.dat", "HOST.DAT", "RNET.CFG"},
                                             "-ODD-NAME.DAT"},
                                         LiteralCase{"NativeLettersAndCase",
                                                     "Gr\xC3\xBC\xC3\x9F"
                                                     "e.dat",
                                                     {"GR\xC3\xBC\xC3\x9F"
                                                      "E.DAT",
                                                      "HOST.DAT", "RNET.CFG"},
                                                     "GR\xC3\xBC\xC3\x9F"
                                                     "E.DAT"},
                                         LiteralCase{"CharactersTheCodePageLacks",
                                                     "\xE6\x97\xA5.dat",
                                                     {"\xE6\x97\xA5.dat", "HOST.DAT", "RNET.CFG"},
                                                     "?.DAT"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(GivenPathsRun, MissingGivenFileIsShownAsGiven) {
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result =
      run_program(work.path(), {"LOCAL.DAT", "\xE6\x97\xA5, x.dat", "RNET.CFG"}, "");
  EXPECT_EQ(result.exit_status, 1);
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_EQ(lines.size(), 25u);
  // Index 20 is row 21. The message keeps the lower case of the argument, unlike the bar in the
  // cases above, and replaces only the character that code page 437 lacks.
  EXPECT_EQ(lines[20], "    File:?, x.dat not found");
}

// With all three paths given nothing is read, so a fault's key wait passes at once even when
// standard input stays open without a byte: a run that waited for a key would wait until the
// limit, and fail there.
TEST(GivenPathsRun, AFaultDoesNotWaitForAKey) {
  ScratchDirectory work;
  copy_examples(work);
  work.write("SHORT.DAT", "only\r\nthree\r\nlines\r\n");
  const ProgramResult result = run_program(work.path(), {"SHORT.DAT", "HOST.DAT", "RNET.CFG"}, "",
                                           {.input_stays_open = true});
  EXPECT_EQ(result.exit_status, 2);
  // The prompt must still be on the screen: only the wait is passed over, not the message.
  EXPECT_NE(result.out.find("Hit any key to return to system"), std::string::npos);
}

// --report=PATH or --report PATH: the report goes there, refused as compare.rpt is.
struct ReportCase {
  const char* name;
  std::vector<std::string> arguments;
  int exit_status;
  // The whole of standard error, line end included; "" demands that nothing was written there.
  std::string err;
  std::string written;  // the file that holds the report, "" when refused
};
void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportOption : public testing::TestWithParam<ReportCase> {};

TEST_P(ReportOption, WritesThereOrRefuses) {
  const ReportCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  // Made beforehand for the cases that write below it. "none" is left out, so that
  // AMissingDirectory meets a path whose parent does not exist.
  fs::create_directory(work.path() / "out");
  // Kept for the comparison after the run, since two cases aim the report at this very file.
  const std::string local = work.read("LOCAL.DAT");
  const ProgramResult result =
      run_program(work.path(), c.arguments, "LOCAL.DAT\nHOST.DAT\nRNET.CFG\n");
  EXPECT_EQ(result.exit_status, c.exit_status) << result.err;
  EXPECT_EQ(result.err, c.err);
  // Holds for refused and successful runs alike: the option replaces the default name, and a
  // refusal does not fall back to it.
  EXPECT_FALSE(work.exists("compare.rpt"));
  EXPECT_EQ(work.read("LOCAL.DAT"), local);
  if (!c.written.empty()) {
    EXPECT_EQ(work.read(c.written), golden("examples-compare.rpt"));
    EXPECT_EQ(result.out, golden("examples-screen.txt"));
  }
}

// "./local.dat" differs from the typed LOCAL.DAT in case and prefix, yet must be recognised as the
// same file; the message then names both. When the names are equal it says "the report" instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportOption,
    testing::Values(
        ReportCase{"AfterEquals", {"--report=out/pairs.rpt"}, 0, "", "out/pairs.rpt"},
        ReportCase{"AsTheNextArgument", {"--report", "out/-pairs.rpt"}, 0, "", "out/-pairs.rpt"},
        ReportCase{"OneOfTheInputs",
                   {"--report", "./local.dat"},
                   2,
                   "zambro: ./local.dat would overwrite the input LOCAL.DAT\n",
                   ""},
        ReportCase{"AnInputByItsOwnName",
                   {"--report=LOCAL.DAT"},
                   2,
                   "zambro: the report would overwrite the input LOCAL.DAT\n",
                   ""},
        ReportCase{"AMissingDirectory",
                   {"--report=none/pairs.rpt"},
                   2,
                   "zambro: none/pairs.rpt: No such file or directory (Path not found)\n",
                   ""}),
    [](const auto& test) { return std::string(test.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<std::string> arguments;
  // Without the hint to try --help, which the test appends to each expected text.
  std::string err;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

const std::string kTryHelp = "Try 'zambro --help' for more information.\n";

class RefusedCommandLine : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLine, SaysWhyOnStandardErrorWithStatus64) {
  const RefusedCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result = run_program(work.path(), c.arguments, "LOCAL.DAT\n");
  EXPECT_EQ(result.exit_status, 64);
  EXPECT_EQ(result.err, c.err + kTryHelp);
  // An empty standard output shows that the refusal comes before any screen is dumped, even though
  // a path was waiting on standard input.
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(work.exists("compare.rpt"));
}

// "--scre" is an unambiguous prefix that GNU getopt_long would accept by default; here it must be
// refused. EmptyReport gives all three paths, so only the empty value can be at fault. The --diff
// cases place options after operands and in either order, so a conflict must be found wherever its
// two options stand.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCommandLine,
    testing::Values(
        RefusedCase{
            "AbbreviatedOption", {"--scre=ansi"}, "zambro: unrecognized option '--scre=ansi'\n"},
        RefusedCase{"UnknownShortOption", {"LOCAL.DAT", "-x"}, "zambro: invalid option -- 'x'\n"},
        RefusedCase{
            "MissingArgument", {"--report"}, "zambro: option '--report' requires an argument\n"},
        RefusedCase{"EmptyReport",
                    {"--report=", "LOCAL.DAT", "HOST.DAT", "RNET.CFG"},
                    "zambro: invalid argument '' for '--report': a file name is needed\n"},
        RefusedCase{"InvalidScreen",
                    {"--screen=html"},
                    "zambro: invalid argument 'html' for '--screen'\n"
                    "Valid arguments are:\n  - 'text'\n  - 'ansi'\n  - 'none'\n"},
        RefusedCase{"FourthPath",
                    {"LOCAL.DAT", "HOST.DAT", "RNET.CFG", "MORE"},
                    "zambro: extra operand 'MORE'\n"},
        RefusedCase{"DiffWithJson",
                    {"--diff", "LOCAL.DAT", "HOST.DAT", "RNET.CFG", "--json"},
                    "zambro: cannot combine --diff and --json\n"},
        RefusedCase{"DiffWithScreen",
                    {"--screen=text", "--check", "--diff"},
                    "zambro: cannot combine --diff and --screen\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GivenPathsRun, ShortHelpAndVersion) {
  // The examples are not copied here, so help and version must work without any input file.
  ScratchDirectory work;
  const ProgramResult help = run_program(work.path(), {"-h"}, "");
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.out, run_program(work.path(), {"--help"}, "").out);
  EXPECT_NE(help.out.find("usage: zambro [OPTIONS] [LOCAL [HOST [CONFIG]]]"), std::string::npos);
  const ProgramResult version = run_program(work.path(), {"-V"}, "");
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, run_program(work.path(), {"--version"}, "").out);
  // Only the prefix is checked, so the test need not change with the version number.
  EXPECT_TRUE(version.out.starts_with("zambro "));
}

}  // namespace
}  // namespace zambro::e2e
