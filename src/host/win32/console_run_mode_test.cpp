/*
 * Checks the choice of run mode from plain facts about the console, without opening one. The first
 * test covers consoles that interpret escape sequences, the second those that do not, where the
 * flag to tell the user matters as well as the mode.
 */
#include "host/win32/console_run_mode.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

// A default RunMode is the unattended run.
constexpr RunMode kUnattended{};
constexpr RunMode kOnTheConsole{KeysFrom::kStandardInput, ScreenTo::kStandardOutput, false, false};
constexpr RunMode kKeysFromTheConsoleInput{KeysFrom::kControllingTerminal,
                                           ScreenTo::kStandardOutput, false, false};

TEST(ConsoleRunMode, TheScreenIsDrawnWhereTheConsoleIsOutputAndCanGiveTheKeys) {
  // Facts not named keep their defaults: virtual_terminal and console_input are true, the others
  // false.
  const struct {
    const char* what;
    ConsoleRunFacts facts;
    RunMode mode;
  } cases[] = {
      {"both on the console", {.input_is_console = true, .output_is_console = true}, kOnTheConsole},
      {"input from a pipe", {.output_is_console = true}, kUnattended},
      {"input from a pipe, every path given",
       {.output_is_console = true, .all_paths_given = true},
       kKeysFromTheConsoleInput},
      {"every path given, the console's input not to be had",
       {.output_is_console = true, .all_paths_given = true, .console_input = false},
       kUnattended},
      {"output to a file", {.input_is_console = true}, kUnattended},
      {"output to a file, every path given",
       {.input_is_console = true, .all_paths_given = true},
       kUnattended},
      {"neither", {}, kUnattended},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag stays false throughout, since no case here lacks virtual-terminal mode.
    EXPECT_EQ(choose_console_run_mode(c.facts), (ConsoleRunChoice{c.mode, false}));
  }
}

// A console without virtual-terminal mode is told only where it would have shown the screen.
TEST(ConsoleRunMode, AConsoleWithoutVirtualTerminalModeRunsUnattendedAndIsTold) {
  EXPECT_EQ(choose_console_run_mode(
                {.input_is_console = true, .output_is_console = true, .virtual_terminal = false}),
            (ConsoleRunChoice{kUnattended, true}));
  // Having every path makes up for the piped input, so the screen would have been drawn and the
  // user is told.
  EXPECT_EQ(choose_console_run_mode(
                {.output_is_console = true, .all_paths_given = true, .virtual_terminal = false}),
            (ConsoleRunChoice{kUnattended, true}));
  // Output is no console, so the missing mode changes nothing and is not mentioned.
  EXPECT_EQ(choose_console_run_mode({.input_is_console = true, .virtual_terminal = false}),
            (ConsoleRunChoice{kUnattended, false}));
}

}  // namespace
}  // namespace zambro
