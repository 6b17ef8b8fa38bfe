// Where a run on Windows takes its keys and draws its screen. The screen is drawn when
// standard output is a console and the keys can come from it: standard input is that console,
// or every path was given (the keys are then only Ctrl-C and the key wait, read from the
// console's own input). In every other case the run is unattended, as on any host. A console
// that does not interpret escape sequences (no virtual-terminal mode, before Windows 10)
// cannot show the screen: the run is unattended there too, and the user is told why.
// The choice is pure, so that every case is a unit test on any host.
#pragma once

#include "host/run_mode.h"

namespace zambro {

struct ConsoleRunFacts {
  bool input_is_console = false;
  bool output_is_console = false;
  bool all_paths_given = false;
  // Standard output's console interprets escape sequences.
  bool virtual_terminal = true;
  // The console's own input could be opened, for a run whose standard input is not it.
  bool console_input = true;
};

struct ConsoleRunChoice {
  RunMode mode;
  // The screen could have been drawn but for the missing virtual-terminal mode.
  bool tell_no_virtual_terminal = false;
  friend bool operator==(const ConsoleRunChoice&, const ConsoleRunChoice&) = default;
};

// True when the screen would be drawn on a console that interprets escape sequences.
bool console_may_draw(const ConsoleRunFacts& facts);

ConsoleRunChoice choose_console_run_mode(const ConsoleRunFacts& facts);

}  // namespace zambro
