#include "host/run_mode.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

using enum OutputKind;
// Names for the bare booleans in the rows: the compiler would accept two swapped flags without a
// word.
constexpr bool kTerminalIn = true;
constexpr bool kPipeIn = false;
constexpr bool kAllPaths = true;
constexpr bool kSomePaths = false;

// The rows fill the facts in RunFacts's order: input, output, all paths, TERM, controlling
// terminal. A row that stops after TERM leaves the last at its default, true.
struct ModeCase {
  const char* what;
  RunFacts facts;
  RunMode mode;
};

// Spelled out instead of RunMode{}, so that a changed default in the struct makes the unattended
// rows fail.
const RunMode kUnattended{KeysFrom::kStandardInputLines, ScreenTo::kNowhere, false, true};

// With every path given the screen is drawn only on the terminal that standard output is.
TEST(RunModeTest, TheScreenGoesWhereKeysCanComeFrom) {
  const ModeCase cases[] = {
      {"a terminal on both",
       {kTerminalIn, kKeysTerminal, kSomePaths, "xterm"},
       {KeysFrom::kStandardInput, ScreenTo::kStandardOutput, false, false}},
      {"output to a file",
       {kTerminalIn, kNotTerminal, kSomePaths, "xterm"},
       {KeysFrom::kStandardInput, ScreenTo::kControllingTerminal, false, true}},
      {"output to another terminal",
       {kTerminalIn, kOtherTerminal, kSomePaths, "xterm"},
       {KeysFrom::kStandardInput, ScreenTo::kControllingTerminal, false, true}},
      {"all paths, output to a pager",
       {kTerminalIn, kNotTerminal, kAllPaths, "xterm"},
       kUnattended},
      {"all paths, output to another terminal",
       {kTerminalIn, kOtherTerminal, kAllPaths, "xterm"},
       kUnattended},
      {"all paths, output the terminal",
       {kTerminalIn, kKeysTerminal, kAllPaths, "xterm"},
       {KeysFrom::kStandardInput, ScreenTo::kStandardOutput, false, false}},
      {"pipes on both", {kPipeIn, kNotTerminal, kSomePaths, "xterm"}, kUnattended},
      {"pipes on both, all paths", {kPipeIn, kNotTerminal, kAllPaths, "xterm"}, kUnattended},
      {"input from a pipe, output a terminal",
       {kPipeIn, kKeysTerminal, kSomePaths, "xterm"},
       kUnattended},
      {"all paths, input from a pipe, output the terminal",
       {kPipeIn, kKeysTerminal, kAllPaths, "xterm"},
       {KeysFrom::kControllingTerminal, ScreenTo::kStandardOutput, false, false}},
      {"all paths, input from a pipe, output another terminal",
       {kPipeIn, kOtherTerminal, kAllPaths, "xterm"},
       kUnattended},
      {"output to a file, no controlling terminal",
       {kTerminalIn, kNotTerminal, kSomePaths, "xterm", false},
       kUnattended},
      {"all paths, no controlling terminal",
       {kPipeIn, kKeysTerminal, kAllPaths, "xterm", false},
       kUnattended},
      {"a terminal on both needs no controlling terminal",
       {kTerminalIn, kKeysTerminal, kSomePaths, "xterm", false},
       {KeysFrom::kStandardInput, ScreenTo::kStandardOutput, false, false}},
      {"dumb",
       {kTerminalIn, kKeysTerminal, kSomePaths, "dumb"},
       {KeysFrom::kStandardInput, ScreenTo::kStandardOutput, true, false}},
      {"TERM unset",
       {kTerminalIn, kKeysTerminal, kSomePaths, ""},
       {KeysFrom::kStandardInput, ScreenTo::kStandardOutput, true, false}},
      {"dumb, output to a file",
       {kTerminalIn, kNotTerminal, kSomePaths, "dumb"},
       {KeysFrom::kStandardInput, ScreenTo::kControllingTerminal, true, true}},
      {"dumb, all paths",
       {kPipeIn, kKeysTerminal, kAllPaths, "dumb"},
       {KeysFrom::kControllingTerminal, ScreenTo::kStandardOutput, true, false}},
      {"dumb, all paths, output to a pager",
       {kTerminalIn, kNotTerminal, kAllPaths, "dumb"},
       kUnattended},
      {"dumb does not matter unattended", {kPipeIn, kNotTerminal, kSomePaths, "dumb"}, kUnattended},
      {"a name that only starts with dumb",
       {kTerminalIn, kKeysTerminal, kSomePaths, "dumber"},
       {KeysFrom::kStandardInput, ScreenTo::kStandardOutput, false, false}},
  };
  for (const ModeCase& c : cases) {
    const RunMode mode = choose_run_mode(c.facts);
    EXPECT_EQ(mode, c.mode) << c.what;
  }
}

}  // namespace
}  // namespace zambro
