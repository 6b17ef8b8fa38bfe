/*
 * Feeds argument lists to parse_command_line and compares what comes back with expected values.
 * Two table-driven suites split the outcomes: Accepted reads the CommandLineOptions side of the
 * variant, and Refused compares the complete error text. The accepted rows carry no column for
 * json, diff, colour or notes, so those fields have tests of their own further down, and the help
 * text has a last one. No state passes from one case to the next.
 */
#include "app/output/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zambro {
namespace {

using Request = CommandLineOptions::Request;

// Rows are filled by position, so a field added anywhere but at the end shifts the values of the
// rows below. A `{}` in the last column is nullopt, meaning that no --report was given, which
// differs from a report with an empty name.
struct AcceptedCase {
  const char* name;
  std::vector<std::string> arguments;
  Request request;
  bool check;
  ScreenForm screen;
  std::vector<std::string> paths;
  std::optional<std::string> report;
};
// GoogleTest finds this overload by the namespace of its argument, so it has to stay beside the
// struct. Without it a failing case would be printed as the raw bytes of the row.
void PrintTo(const AcceptedCase& c, std::ostream* os) {
  *os << c.name;
}

class Accepted : public testing::TestWithParam<AcceptedCase> {};

TEST_P(Accepted, GivesTheOptions) {
  const AcceptedCase& c = GetParam();
  const auto parsed = parse_command_line(c.arguments);
  // The assertion leaves the test on failure, so the std::get after it cannot throw on the wrong
  // alternative. The error text streamed here is only evaluated when the assertion fails, which is
  // when the variant does hold a CommandLineError.
  ASSERT_TRUE(std::holds_alternative<CommandLineOptions>(parsed))
      << std::get<CommandLineError>(parsed).text;
  const auto& options = std::get<CommandLineOptions>(parsed);
  EXPECT_EQ(options.request, c.request);
  EXPECT_EQ(options.check, c.check);
  EXPECT_EQ(options.screen, c.screen);
  EXPECT_EQ(options.paths, c.paths);
  EXPECT_EQ(options.report, c.report);
  // Derived from the row's own paths instead of a further column: "L", "H", "C" expects true,
  // while a lone "L" expects false.
  EXPECT_EQ(options.all_paths_given(), c.paths.size() == 3);
}

constexpr Request kRun = Request::kRun;
constexpr ScreenForm kText = ScreenForm::kText;
constexpr ScreenForm kAnsi = ScreenForm::kAnsi;

// The rows fix rules that are easy to break. Only the first "--" is dropped, so a second one is a
// path, as is a lone "-" or an empty string. "--help" before "--bogus" and four operands still
// answers help, because parsing stops there; "-Vh" gives the version, its first letter. "--check"
// ahead of "-h" stays recorded. A repeated --screen takes its last value. The row names become
// part of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Accepted,
    testing::Values(
        AcceptedCase{"Nothing", {}, kRun, false, kText, {}, {}},
        AcceptedCase{"OptionsAndPathsInAnyOrder",
                     {"L", "--check", "H", "--screen=ansi", "C"},
                     kRun,
                     true,
                     kAnsi,
                     {"L", "H", "C"},
                     {}},
        AcceptedCase{"ArgumentAfterEquals",
                     {"--report=out/x.rpt", "L"},
                     kRun,
                     false,
                     kText,
                     {"L"},
                     "out/x.rpt"},
        AcceptedCase{"ArgumentAsTheNextOneEvenWithADash",
                     {"--report", "-odd.rpt", "--screen", "ansi"},
                     kRun,
                     false,
                     kAnsi,
                     {},
                     "-odd.rpt"},
        AcceptedCase{
            "NoScreen", {"--screen", "none", "--check"}, kRun, true, ScreenForm::kNone, {}, {}},
        AcceptedCase{"LastOneCounts",
                     {"--screen=ansi", "--screen=text", "--check", "--check"},
                     kRun,
                     true,
                     kText,
                     {},
                     {}},
        AcceptedCase{"DoubleDashEndsTheOptions",
                     {"--", "-odd-name.dat", "--check", "--"},
                     kRun,
                     false,
                     kText,
                     {"-odd-name.dat", "--check", "--"},
                     {}},
        AcceptedCase{"PathsLiterally",
                     {"a, b.dat", " \"q\" ", "-"},
                     kRun,
                     false,
                     kText,
                     {"a, b.dat", " \"q\" ", "-"},
                     {}},
        AcceptedCase{"EmptyPath", {"", "--check"}, kRun, true, kText, {""}, {}},
        AcceptedCase{"HelpAnswersWhateverFollows",
                     {"--help", "--bogus", "1", "2", "3", "4"},
                     Request::kHelp,
                     false,
                     kText,
                     {},
                     {}},
        AcceptedCase{
            "ShortHelpAfterAnOption", {"--check", "-h"}, Request::kHelp, true, kText, {}, {}},
        AcceptedCase{
            "GroupedShortOptionsTheFirstWins", {"-Vh"}, Request::kVersion, false, kText, {}, {}},
        AcceptedCase{"LongVersion", {"--version"}, Request::kVersion, false, kText, {}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// The explanation is joined in as it stands, so each of its lines must bring its own line end,
// while first_line must have none.
struct RefusedCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string first_line;   // after "zambro: "
  std::string explanation;  // lines between it and the pointer to --help
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, SaysWhatAndPointsToHelp) {
  const RefusedCase& c = GetParam();
  const auto parsed = parse_command_line(c.arguments);
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
  // Comparing for equality pins wording, order and line ends at once. An empty explanation puts
  // the pointer to --help directly on the second line; for "--color=yes" four lines listing the
  // valid values come between.
  EXPECT_EQ(std::get<CommandLineError>(parsed).text,
            "zambro: " + c.first_line + "\n" + c.explanation +
                "Try 'zambro --help' for more information.\n");
}

// The first fault from the left is the one told: "-cV" stops at 'c' before the version is reached,
// and "-x" wins over a later "--help". With L, H and C taken, X is the extra operand and Y goes
// unmentioned. "--help=" counts as having an argument, though an empty one. An empty report name
// is refused although an empty path is accepted. "--screen text" conflicts with --json even though
// text is the default, so the conflict cannot be judged from the resulting screen value alone.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Refused,
    testing::Values(
        RefusedCase{"Abbreviation", {"--scre=ansi"}, "unrecognized option '--scre=ansi'", ""},
        RefusedCase{"AbbreviatedFlag", {"--che"}, "unrecognized option '--che'", ""},
        RefusedCase{"UnknownShort", {"-x"}, "invalid option -- 'x'", ""},
        RefusedCase{"UnknownInAGroup", {"-cV"}, "invalid option -- 'c'", ""},
        RefusedCase{
            "FlagWithArgument", {"--check=yes"}, "option '--check' doesn't allow an argument", ""},
        RefusedCase{
            "HelpWithArgument", {"--help="}, "option '--help' doesn't allow an argument", ""},
        RefusedCase{
            "MissingArgument", {"L", "--report"}, "option '--report' requires an argument", ""},
        RefusedCase{"EmptyReportAfterEquals",
                    {"--report=", "L"},
                    "invalid argument '' for '--report': a file name is needed",
                    ""},
        RefusedCase{"EmptyReportAsTheNextArgument",
                    {"--report", "", "L"},
                    "invalid argument '' for '--report': a file name is needed",
                    ""},
        RefusedCase{"BadScreen",
                    {"--screen=html"},
                    "invalid argument 'html' for '--screen'",
                    "Valid arguments are:\n  - 'text'\n  - 'ansi'\n  - 'none'\n"},
        RefusedCase{"EmptyScreen",
                    {"--screen", ""},
                    "invalid argument '' for '--screen'",
                    "Valid arguments are:\n  - 'text'\n  - 'ansi'\n  - 'none'\n"},
        RefusedCase{"BadColour",
                    {"--color=yes"},
                    "invalid argument 'yes' for '--color'",
                    "Valid arguments are:\n  - 'auto'\n  - 'always'\n  - 'never'\n"},
        RefusedCase{"EmptyColour",
                    {"--color="},
                    "invalid argument '' for '--color'",
                    "Valid arguments are:\n  - 'auto'\n  - 'always'\n  - 'never'\n"},
        RefusedCase{"NoNotesWithArgument",
                    {"--no-notes=1"},
                    "option '--no-notes' doesn't allow an argument",
                    ""},
        RefusedCase{"FourthPath", {"L", "H", "--check", "C", "X", "Y"}, "extra operand 'X'", ""},
        RefusedCase{"TheFirstFaultIsTold",
                    {"--bogus", "-x", "1", "2", "3", "4"},
                    "unrecognized option '--bogus'",
                    ""},
        RefusedCase{"HelpAfterAFaultComesTooLate", {"-x", "--help"}, "invalid option -- 'x'", ""},
        RefusedCase{"JsonWithScreen",
                    {"--json", "--screen=none"},
                    "cannot combine --json and --screen",
                    ""},
        RefusedCase{"ScreenBeforeJson",
                    {"--screen", "text", "L", "--json"},
                    "cannot combine --json and --screen",
                    ""},
        RefusedCase{"DiffWithJson", {"--json", "--diff"}, "cannot combine --diff and --json", ""},
        RefusedCase{"DiffWithScreen",
                    {"--screen=none", "L", "--diff"},
                    "cannot combine --diff and --screen",
                    ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(JsonOption, ImpliesTheCheckWhereverItStands) {
  // The first list has to spell out its type: the element type of the outer braces is deduced from
  // it, and the second list is then converted to it.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--json", "L", "H", "C"}, {"L", "--check", "--json"}}) {
    const auto parsed = parse_command_line(arguments);
    ASSERT_TRUE(std::holds_alternative<CommandLineOptions>(parsed));
    const auto& options = std::get<CommandLineOptions>(parsed);
    EXPECT_TRUE(options.json);
    EXPECT_TRUE(options.check);
  }
  // The implication runs one way only: --check by itself must not switch the JSON document on.
  const auto plain = parse_command_line({"--check"});
  EXPECT_FALSE(std::get<CommandLineOptions>(plain).json);
}

// The first list has no --check, so its check flag can only come from --diff; the second gives
// both, which must not count as a conflict.
TEST(DiffOption, ImpliesTheCheckWithItOrWithout) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--diff", "L", "H", "C"}, {"L", "--check", "--diff"}}) {
    const auto parsed = parse_command_line(arguments);
    ASSERT_TRUE(std::holds_alternative<CommandLineOptions>(parsed));
    const auto& options = std::get<CommandLineOptions>(parsed);
    EXPECT_TRUE(options.diff);
    EXPECT_TRUE(options.check);
    // --diff sets check but must leave json alone, since the two forms of output exclude each
    // other.
    EXPECT_FALSE(options.json);
  }
  EXPECT_FALSE(std::get<CommandLineOptions>(parse_command_line({"--check"})).diff);
}

// --color takes its argument only after "=": the next argument stays a path.
TEST(ColourOption, TakesItsArgumentOnlyAfterEquals) {
  struct Case {
    std::vector<std::string> arguments;
    ColourWhen when;
    std::vector<std::string> paths;
  };
  // In the third case "never" stands as a separate argument, so it ends up in paths and the plain
  // --color still means always. The last case ends on kAuto, which is also the default, and so
  // shows that a later --color overwrites an earlier one.
  for (const Case& c : {Case{{}, ColourWhen::kAuto, {}}, Case{{"--color"}, ColourWhen::kAlways, {}},
                        Case{{"--color", "never"}, ColourWhen::kAlways, {"never"}},
                        Case{{"--color=never"}, ColourWhen::kNever, {}},
                        Case{{"--color=always", "--color=auto"}, ColourWhen::kAuto, {}}}) {
    const auto parsed = parse_command_line(c.arguments);
    ASSERT_TRUE(std::holds_alternative<CommandLineOptions>(parsed));
    // These cases have no names, so the arguments are printed to tell which one failed.
    EXPECT_EQ(std::get<CommandLineOptions>(parsed).colour, c.when)
        << testing::PrintToString(c.arguments);
    EXPECT_EQ(std::get<CommandLineOptions>(parsed).paths, c.paths);
  }
}

TEST(NoNotesOption, LeavesTheNotesOutAndGoesWithJson) {
  EXPECT_TRUE(std::get<CommandLineOptions>(parse_command_line({"--check"})).notes);
  // Unlike --screen, --no-notes is accepted together with --json.
  const auto parsed = parse_command_line({"--json", "--no-notes"});
  ASSERT_TRUE(std::holds_alternative<CommandLineOptions>(parsed));
  EXPECT_FALSE(std::get<CommandLineOptions>(parsed).notes);
}

TEST(HelpText, NamesTheUsageAndEveryOption) {
  const std::string_view help = help_text();
  // The line end is part of the searched text, so nothing may follow CONFIG on the usage line.
  EXPECT_NE(help.find("usage: zambro [OPTIONS] [LOCAL [HOST [CONFIG]]]\n"), std::string::npos);
  // The blanks around the bare "--" keep it from matching the dashes that begin a long option such
  // as "--check".
  for (const char* option :
       {"--check", "--json", "--diff", "--report=PATH", "--screen=text", "--screen=ansi",
        "--color[=WHEN]", "--no-notes", "-h, --help", "-V, --version", "  --  "}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace zambro
