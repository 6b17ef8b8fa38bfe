// File names and option texts are shown, never obeyed: a name that holds a control character
// (ESC, BEL, an OSC title, CR, LF, Tab, DEL, the UTF-8 form of CSI) or a byte outside UTF-8 is
// written in the shell's quoted form on standard error and in the check's lines, so that it can
// neither drive the terminal nor split a line; and given as an argument it opens like any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "program_run.h"
#include "testing/shell_word.h"
#include "testing/utf8_text.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;

struct NameCase {
  const char* label;
  std::string name;
  std::string shown;  // the quoted form, as GNU ls shows the name
};
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.label;
}

const NameCase kNames[] = {
    {"Esc", "\033c.DAT", "''$'\\033''c.DAT'"},
    {"Bel", "a\a.DAT", "'a'$'\\a''.DAT'"},
    {"OscTitle", "x\x1b]0;T\a.DAT", "'x'$'\\033'']0;T'$'\\a''.DAT'"},
    {"CarriageReturn", "a\rb.DAT", "'a'$'\\r''b.DAT'"},
    {"LineFeed", "a\nb.DAT", "'a'$'\\n''b.DAT'"},
    {"Tab", "a\tb.DAT", "'a'$'\\t''b.DAT'"},
    {"Del", "a\x7f.DAT", "'a'$'\\177''.DAT'"},
    {"C1Csi", "a\302\2332J.DAT", "'a'$'\\302\\233''2J.DAT'"},
    {"StrayByte", "a\2332J.DAT", "'a'$'\\233''2J.DAT'"},
};

std::string golden(const std::string& name) {
  return read_file(fs::path(ZAMBRO_GOLDEN_DIR) / name);
}

// Every line of `text` is ended, the text is well-formed UTF-8, and nothing in it is a control
// character a terminal acts on: no C0 byte but the line ends, no DEL, no C1 character.
void expect_only_shown_bytes(const std::string& text) {
  EXPECT_TRUE(text.empty() || text.back() == '\n') << testing::PrintToString(text);
  EXPECT_TRUE(is_shown_text(text, U"\n")) << testing::PrintToString(text);
}

std::size_t line_count(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class ShownName : public testing::TestWithParam<NameCase> {};

// The quoted form is what a shell reads back as the very name, so that it can be copied.
TEST_P(ShownName, IsWhatAShellReadsBackAsTheName) {
  EXPECT_EQ(shell_word(GetParam().shown), GetParam().name);
}

TEST_P(ShownName, InTheNoteOfAMissingFile) {
  const NameCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result =
      run_program(work.path(), {"--screen=none", c.name, "HOST.DAT", "RNET.CFG"}, "");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "zambro: " + c.shown + ": not found\n");
}

TEST_P(ShownName, InTheNoteOfAFault) {
  const NameCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  // The local list cut after the number line of its second conference.
  const std::string local = work.read("LOCAL.DAT");
  std::size_t cut = 0;
  for (int line = 0; line < 14; ++line) cut = local.find('\n', cut) + 1;
  work.write(c.name, local.substr(0, cut));
  const ProgramResult result =
      run_program(work.path(), {"--screen=none", c.name, "HOST.DAT", "RNET.CFG"}, "");
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err, "zambro: " + c.shown +
                            ":15: the file ends where a conference name is due (Input past end "
                            "of file)\n");
}

// Given as an argument the file opens like any other; the check's lines name it in the quoted
// form and differ in nothing else from those of a plain name.
TEST_P(ShownName, OpensAndIsQuotedInTheChecksLines) {
  const NameCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult plain = run_program(
      work.path(), {"--check", "--screen=none", "LOCAL.DAT", "HOST.DAT", "RNET.CFG"}, "");
  ASSERT_EQ(plain.exit_status, 4) << plain.err;
  work.write(c.name, work.read("RNET.CFG"));
  fs::remove(work.path() / "compare.rpt");
  const ProgramResult result =
      run_program(work.path(), {"--check", "--screen=none", "LOCAL.DAT", "HOST.DAT", c.name}, "");
  EXPECT_EQ(result.exit_status, 4) << result.err;
  EXPECT_EQ(result.err, "");
  ASSERT_NE(plain.out.find("RNET.CFG:12: "), std::string::npos);
  EXPECT_EQ(result.out, replaced(plain.out, "RNET.CFG:", c.shown + ":"));
  expect_only_shown_bytes(result.out);
  EXPECT_EQ(work.read("compare.rpt"), golden("examples-compare.rpt"));
}

// An option or operand the command line refuses is quoted as a name is; GNU getopt's own
// quotes around it are the quoted form's.
TEST_P(ShownName, InTheCommandLinesRefusals) {
  const NameCase& c = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  const std::string try_help = "Try 'zambro --help' for more information.\n";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } refusals[] = {
      // The quoted form starts with its quote: a plain prefix goes inside it.
      {{"--" + c.name}, "zambro: unrecognized option '--" + c.shown.substr(1) + "\n"},
      {{"LOCAL.DAT", "HOST.DAT", "RNET.CFG", c.name}, "zambro: extra operand " + c.shown + "\n"},
      {{"--screen", c.name},
       "zambro: invalid argument " + c.shown +
           " for '--screen'\nValid arguments are:\n  - 'text'\n  - 'ansi'\n  - 'none'\n"},
  };
  for (const auto& refusal : refusals) {
    const ProgramResult result = run_program(work.path(), refusal.arguments, "");
    EXPECT_EQ(result.exit_status, 64);
    EXPECT_EQ(result.err, refusal.err + try_help);
    expect_only_shown_bytes(result.err);
    EXPECT_EQ(line_count(result.err), line_count(refusal.err) + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, ShownName, testing::ValuesIn(kNames),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
}  // namespace zambro::e2e
