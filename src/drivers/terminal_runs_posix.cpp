// The runs on a POSIX terminal: the full screen in raw mode with job control, and line mode for
// a terminal that takes no escape sequences.
#include "drivers/terminal_runs.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string_view>

#include "drivers/unattended_run.h"
#include "host/interrupted.h"
#include "host/line_mode_display.h"
#include "host/line_mode_keys.h"
#include "host/posix/coarse_clock_posix.h"
#include "host/posix/fd_key_source_posix.h"
#include "host/posix/signal_pipes_posix.h"
#include "host/signals.h"
#include "host/terminal.h"
#include "host/tty_display.h"

namespace zambro {
namespace {

// How often a program continued in the background stops again to wait for fg.
constexpr int kBackgroundStops = 100;

// The report asks for a break every few dozen rows, thousands of times a second, and each look
// at the terminal is a system call: it looks once per interval instead, which notices a break a
// few milliseconds later than at once. Nobody at the keyboard can tell.
constexpr std::chrono::milliseconds kBreakLookInterval{4};

std::function<bool()> break_look_pacing() {
  return [next_look = std::optional<std::chrono::steady_clock::time_point>()]() mutable {
    const std::chrono::steady_clock::time_point now = coarse_now();
    if (next_look && now < *next_look) return false;
    next_look = now + kBreakLookInterval;
    return true;
  };
}

}  // namespace

// The screen drawn on the terminal, keys from it. Standard output gets the results as an
// unattended run writes them when it is not that terminal.
int run_in_terminal(const RunEndpoints& ends, RunRecord& record,
                    const CommandLineOptions& options) {
  std::optional<int> signal_number;
  RunOutcome outcome;
  CellGrid grid;
  install_stop_handlers();
  {
    Terminal terminal(ends.key_fd(), ends.screen_fd());
    TtyOutput output(ends.screen_fd(), throw_if_signalled);
    // Ctrl-Z or a stop from outside: the terminal as the shell expects it while stopped.
    TerminalDisplay display =
        make_tty_display(output, [&](int stop_signal, bool was_in_foreground) {
          if (was_in_foreground) terminal.give_back();
          stop_by(stop_signal);
          // Continued in the background (bg), the program would draw over the shell's screen:
          // it stops again until fg. Bounded, since a group without a shell is never stopped.
          for (int i = 0; i < kBackgroundStops && !in_foreground(ends.key_fd()); ++i) {
            stop_by(SIGTTOU);
          }
          terminal.take_again();
        });
    TextScreen screen(grid, display);
    // A wake is a signal or a resize: presenting the screen acts on both.
    // A terminal's input ends only when the terminal hangs up, and then SIGHUP is on its way
    // (the shell sends it as it goes): the run ends by that signal, whichever comes first.
    FdKeySource keys(ends.key_fd(), KeyDecoder::Mode::kTerminal,
                     {.wake_fds = {signal_pipe_fd(), resize_pipe_fd()},
                      .on_wake = [&](int) { screen.present(); },
                      .on_closed = [] { throw Interrupted{SIGHUP}; },
                      .on_suspend = request_stop,
                      .input_held = [&display] { return !display.screen_visible(); },
                      .break_look_due = break_look_pacing()});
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
  uninstall_stop_handlers();
  if (signal_number) reraise(*signal_number);
  return after_the_screen(ends, grid, options, record, outcome, /*gap_before_check=*/false);
}

// The terminal takes no escape sequences: each path is asked for by its label and read in the
// terminal's own line mode, which stays as the shell left it, and the final screen is printed
// as text. Ctrl-C there is SIGINT, which ends the run by that signal.
int run_in_line_mode(const RunEndpoints& ends, RunRecord& record,
                     const CommandLineOptions& options) {
  CellGrid grid;
  const TtyOutput output(ends.screen_fd(), throw_if_signalled);
  LineModeDisplay display([&output](std::string_view bytes) { output.write(bytes); },
                          throw_if_signalled);
  TextScreen screen(grid, display);
  FdKeySource typed(ends.key_fd(), KeyDecoder::Mode::kPipe,
                    {.wake_fds = {signal_pipe_fd()}, .on_wake = [](int) { throw_if_signalled(); }});
  LineModeKeys keys(typed);
  RunOutcome outcome;
  try {
    outcome = run_with_host(screen, keys, record, given_paths(options));
    drop_typed_input(ends.key_fd());
    display.finish();
  } catch (const Interrupted& interrupted) {
    reraise(interrupted.signal_number);
  }
  // The check's lines follow the printed screen after an empty line, as in an unattended run.
  return after_the_screen(ends, grid, options, record, outcome, /*gap_before_check=*/true);
}

}  // namespace zambro
