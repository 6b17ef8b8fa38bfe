// The runs on a Windows console: the full screen through the console's virtual-terminal mode,
// keys from its input events. A console always takes the sequences once the run endpoints
// chose to draw on it (a console without the mode is run unattended), so there is no line
// mode: the choice never asks for it, and it would draw the screen as a run in the console.
#include "drivers/terminal_runs.h"

#include <optional>

#include "drivers/unattended_run.h"
#include "host/interrupted.h"
#include "host/signals.h"
#include "host/terminal.h"
#include "host/tty_display.h"
#include "host/win32/console_key_source_win32.h"
#include "host/win32/console_win32.h"

namespace zambro {

int run_in_terminal(const RunEndpoints& ends, RunRecord& record,
                    const CommandLineOptions& options) {
  std::optional<int> signal_number;
  RunOutcome outcome;
  CellGrid grid;
  {
    Terminal terminal(ends.key_fd(), ends.screen_fd());
    TtyOutput output(ends.screen_fd(), throw_if_signalled);
    TerminalDisplay display = make_tty_display(output);
    TextScreen screen(grid, display);
    // Each turn of a wait lets the display look at the console's size.
    ConsoleKeySource keys(console_handle(ends.key_fd()),
                          {.run_end_check = throw_if_signalled,
                           .on_idle = [&] { screen.present(); },
                           .input_held = [&display] { return !display.screen_visible(); }});
    try {
      outcome = run_with_host(screen, keys, record, given_paths(options));
      display.finish();
    } catch (const Interrupted& interrupted) {
      signal_number = interrupted.signal_number;
      output.stop_waiting();
      terminal.stop_waiting();
      display.finish();
    }
  }
  if (signal_number) reraise(*signal_number);
  return after_the_screen(ends, grid, options, record, outcome, /*gap_before_check=*/false);
}

int run_in_line_mode(const RunEndpoints& ends, RunRecord& record,
                     const CommandLineOptions& options) {
  return run_in_terminal(ends, record, options);
}

}  // namespace zambro
