// The check's lines as a person reads them in a terminal: coloured as a compiler's diagnostics
// there (tmux shows which cells have which colour), plain under every switch that asks for
// plain text and wherever the lines do not go to a terminal; the notes left out on request; the
// findings that explain others first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "testing/scratch_directory.h"
#include "tmux_session.h"

namespace zambro::e2e {
namespace {

const std::vector<std::string> kExamplePaths = {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"};

// What tmux shows for a cell in bold, red and cyan.
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kCyan = "\x1b[36m";

std::vector<std::string> with(std::vector<std::string> options,
                              const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  return options;
}

// The row of the pane, its history included, that shows `text`, with its colours; "" when none.
std::string row_showing(const TmuxSession& session, std::string_view text) {
  for (const std::string& row : session.lines_with_colours(/*history=*/true)) {
    if (row.find(text) != std::string::npos) return row;
  }
  return "";
}

// The SGR sequences that stand right before `text` in a row captured with its colours: what
// tmux says changes where the text starts ("\x1b[1m\x1b[39m" for bold in the default colour).
std::string codes_before(const std::string& row, std::string_view text) {
  std::size_t start = row.find(text);
  if (start == std::string::npos) return "";
  const std::size_t end = start;
  while (start > 0 && row[start - 1] == 'm') {
    const std::size_t escape = row.rfind('\x1b', start - 1);
    if (escape == std::string::npos || row.compare(escape, 2, "\x1b[") != 0) break;
    if (row.find_first_not_of("0123456789;", escape + 2) != start - 1) break;
    start = escape;
  }
  return row.substr(start, end - start);
}

bool has_code(const std::string& codes, std::string_view code) {
  return codes.find(code) != std::string::npos;
}

struct TerminalColourCase {
  const char* name;
  std::string shell_setup;
  std::vector<std::string> options;
  bool coloured;
};
void PrintTo(const TerminalColourCase& c, std::ostream* os) {
  *os << c.name;
}

class TerminalColours : public testing::TestWithParam<TerminalColourCase> {};

// With all three paths given and the terminal as standard output, the screen is drawn and the
// check's lines follow it on the terminal.
TEST_P(TerminalColours, FollowTheSwitches) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  const TerminalColourCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  TmuxSession session(work.path(), 80, 25, with(c.options, kExamplePaths), false, c.shell_setup);
  ASSERT_EQ(session.exit_status(), 4);
  const std::string problem = row_showing(session, "RNET.CFG:18:");
  const std::string note = row_showing(session, "note: local 10");
  const std::string summary = row_showing(session, "zambro: 10 conversion lines checked");
  ASSERT_FALSE(problem.empty() || note.empty() || summary.empty())
      << testing::PrintToString(session.lines(true));
  if (!c.coloured) {
    for (const std::string* row : {&problem, &note, &summary}) {
      EXPECT_EQ(row->find("\x1b["), std::string::npos) << testing::PrintToString(*row);
    }
    return;
  }
  EXPECT_TRUE(has_code(codes_before(problem, "RNET.CFG:18:"), kBold))
      << testing::PrintToString(problem);
  EXPECT_TRUE(has_code(codes_before(problem, "local 12 paired"), kRed))
      << testing::PrintToString(problem);
  EXPECT_TRUE(has_code(codes_before(note, "LOCAL.DAT:"), kBold)) << testing::PrintToString(note);
  EXPECT_TRUE(has_code(codes_before(note, "note: local 10"), kCyan))
      << testing::PrintToString(note);
  EXPECT_FALSE(has_code(codes_before(note, "note: local 10"), kBold))
      << testing::PrintToString(note);
  EXPECT_TRUE(has_code(codes_before(summary, "zambro: 10"), kBold))
      << testing::PrintToString(summary);
  // Nothing after the lines is left coloured: the shell's line shows plain.
  const std::string exit_line = row_showing(session, "EXIT=4");
  EXPECT_EQ(exit_line.find(kRed), std::string::npos) << testing::PrintToString(exit_line);
  EXPECT_EQ(exit_line.find(kCyan), std::string::npos) << testing::PrintToString(exit_line);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, TerminalColours,
    testing::Values(
        TerminalColourCase{"OnATerminal", "unset NO_COLOR", {"--check"}, true},
        TerminalColourCase{"Never", "unset NO_COLOR", {"--check", "--color=never"}, false},
        TerminalColourCase{"NoColor", "export NO_COLOR=1", {"--check"}, false},
        TerminalColourCase{"EmptyNoColorAsksNothing", "export NO_COLOR=", {"--check"}, true},
        TerminalColourCase{"DumbTerminal", "unset NO_COLOR; export TERM=dumb", {"--check"}, false},
        TerminalColourCase{
            "AlwaysWithNoColor", "export NO_COLOR=1", {"--check", "--color=always"}, true},
        TerminalColourCase{
            "PlainColorIsAlways", "export NO_COLOR=1", {"--check", "--color"}, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Standard error on the terminal and standard output in a file: the note is coloured, the
// check's lines in the file are plain.
TEST(TerminalColours, StandardErrorIsColouredOnItsOwn) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDirectory work;
  copy_examples(work);
  TmuxSession session(work.path(), 80, 25,
                      {"--check", "LOCAL.DAT", "HOST.DAT", "MISSING.CFG", ">out.txt"}, false,
                      "unset NO_COLOR");
  ASSERT_EQ(session.exit_status(), 1);
  const std::string note = row_showing(session, "MISSING.CFG: not found");
  EXPECT_TRUE(has_code(codes_before(note, "zambro:"), kBold)) << testing::PrintToString(note);
  EXPECT_TRUE(has_code(codes_before(note, "MISSING.CFG: not found"), kRed))
      << testing::PrintToString(note);
  EXPECT_EQ(work.read("out.txt").find('\x1b'), std::string::npos);
}

// Not a terminal: plain unless always is asked for; the final screen and the JSON document are
// never coloured by the option.
TEST(PipedColours, ArePlainUnlessAlwaysIsAsked) {
  ScratchDirectory work;
  copy_examples(work);
  const auto run = [&](const std::vector<std::string>& options) {
    return run_program(work.path(), with(options, kExamplePaths), "");
  };
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--check", "--screen=none"},
        {"--check", "--screen=none", "--color=auto"}}) {
    const ProgramResult plain = run(options);
    EXPECT_EQ(plain.exit_status, 4);
    EXPECT_EQ(plain.out.find('\x1b'), std::string::npos) << plain.out;
  }
  const ProgramResult coloured = run({"--check", "--color=always"});
  const std::string screen =
      read_file(std::filesystem::path(ZAMBRO_GOLDEN_DIR) / "examples-screen.txt");
  EXPECT_TRUE(coloured.out.starts_with(screen + "\n\x1b[1mRNET.CFG:12:\x1b[m \x1b[31mlocal 5 "))
      << coloured.out;
  EXPECT_NE(coloured.out.find("\x1b[1mLOCAL.DAT:\x1b[m \x1b[36mnote: local 0 \"Main Board\" is "
                              "paired by no CONVERT line\x1b[m\n"),
            std::string::npos)
      << coloured.out;
  EXPECT_TRUE(coloured.out.ends_with("5 notes (5 unpaired)\x1b[m\n")) << coloured.out;
  const ProgramResult json = run({"--json", "--color=always"});
  EXPECT_EQ(json.out.find('\x1b'), std::string::npos);
  const ProgramResult missing = run_program(
      work.path(), {"--check", "--color=always", "LOCAL.DAT", "HOST.DAT", "MISSING.CFG"}, "");
  EXPECT_EQ(missing.err, "\x1b[1mzambro:\x1b[m \x1b[31mMISSING.CFG: not found\x1b[m\n");
}

TEST(NoNotes, LeavesTheNoteLinesOutButCountsThem) {
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result =
      run_program(work.path(), with({"--check", "--screen=none", "--no-notes"}, kExamplePaths), "");
  EXPECT_EQ(result.exit_status, 4);
  EXPECT_EQ(result.out,
            "RNET.CFG:12: local 5 \"Fishing\" paired with host 105 \"Fishing & Boats\": names "
            "differ\n"
            "RNET.CFG:13: local 6 \"For Sale\" paired with host 106 \"Buy & Sell\": names "
            "differ\n"
            "RNET.CFG:18: local 12 paired with host 112: local and host not listed\n"
            "zambro: 10 conversion lines checked: 3 problems (2 names-differ, 1 not-listed), 5 "
            "notes (5 unpaired)\n");
  // The JSON document keeps them.
  const ProgramResult json =
      run_program(work.path(), with({"--json", "--no-notes"}, kExamplePaths), "");
  EXPECT_NE(json.out.find("\"unpaired\""), std::string::npos);
}

// The cause stands first, above the lines it explains.
TEST(CausesFirst, SwappedListsAndABadCountLeadTheLines) {
  ScratchDirectory work;
  copy_examples(work);
  const auto first_line = [&](const std::vector<std::string>& paths) {
    const ProgramResult result =
        run_program(work.path(), with({"--check", "--screen=none"}, paths), "");
    EXPECT_EQ(result.exit_status, 4) << result.err;
    return result.out.substr(0, result.out.find('\n'));
  };
  EXPECT_TRUE(first_line({"HOST.DAT", "LOCAL.DAT", "RNET.CFG"})
                  .starts_with("HOST.DAT: the local and host lists look swapped: "));
  EXPECT_TRUE(
      first_line({"RNET.CFG", "HOST.DAT", "RNET.CFG"}).starts_with("RNET.CFG:11: the count line "));
}

}  // namespace
}  // namespace zambro::e2e
