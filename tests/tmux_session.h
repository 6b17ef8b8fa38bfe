// A real terminal for the end-to-end tests: zambro runs in a pane of a detached tmux server of
// its own (own socket, no configuration file), so a test can type keys, resize the terminal, read
// back what the terminal shows and where its cursor stands, and send signals, without touching
// any other tmux server or the user's terminal.
//
// The pane runs a small shell script in the work directory that records the terminal's modes
// before and after zambro (stty.before, stty.after), zambro's process id (zambro.pid) and its
// exit status as the shell sees it (128 + N for signal N): in the file exit.status and on the
// screen as a line "EXIT=<status>" printed where zambro leaves the cursor. The pane then stays
// open, so the final screen and cursor can be read. The destructor kills the server and with it
// everything that runs in the pane.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zambro::e2e {

// What tmux reports of the pane's cursor; columns and rows count from 0, as tmux counts.
struct PaneCursor {
  int x = -1;
  int y = -1;
  bool shown = false;
};

class TmuxSession {
 public:
  using Milliseconds = std::chrono::milliseconds;
  // Long enough for any state a test waits for on a busy two-core machine.
  static constexpr Milliseconds kWait{10'000};

  // True when a tmux binary can be run.
  static bool available();

  // Starts zambro in `directory` in a pane of `columns` x `rows`.
  // zambro is given `arguments` (no blanks or quotes in them: they go through a shell line).
  // With `job_control` the shell runs zambro as a job of its own, as an interactive shell
  // does: when zambro stops, the shell records the terminal's modes (stty.stopped), prints a
  // line "STOPPED" and runs the command line typed next (such as `fg`).
  // `shell_setup` is a line of shell run before zambro starts, such as "export TERM=dumb"; a
  // LAUNCHER it exports is a command that is given zambro to run, such as setsid.
  TmuxSession(const std::filesystem::path& directory, int columns = 80, int rows = 25,
              const std::vector<std::string>& arguments = {}, bool job_control = false,
              const std::string& shell_setup = "");
  // Runs `script`, a shell script of the test's own, in a pane of `columns` x `rows` instead
  // of the one above, for what one command line of zambro cannot express (a pipeline into a
  // pager, a loop of runs). The script finds the program under test in $ZAMBRO. The accessors
  // below read what the script writes under the names the other one uses (zambro.pid,
  // exit.status, stty.before, stty.after), each file written whole (through a rename).
  struct Script {
    std::string text;
  };
  TmuxSession(const std::filesystem::path& directory, const Script& script, int columns = 80,
              int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Types `text` as it stands, byte for byte.
  void type(std::string_view text) const;
  // Presses one key by its tmux name: Enter, BSpace, Left, C-Left, DC, IC, Escape, C-c ...
  void press(const std::string& key_name) const;
  void resize(int columns, int rows) const;
  // Closes the pane, which hangs up its terminal.
  void kill_pane() const;
  // Appends every byte that the programs in the pane send to the terminal to `file` from now.
  void log_output_to(const std::filesystem::path& file) const;

  // The visible rows as text, trailing blanks cut; with `history` also the rows scrolled off
  // the top before them.
  std::vector<std::string> lines(bool history = false) const;
  // One visible row by its index from 0; empty when the pane has no such row.
  std::string line(int y) const;
  // The same rows with SGR sequences for the cells' colours.
  std::vector<std::string> lines_with_colours(bool history = false) const;
  // The rows once two captures in a row, a poll interval apart, agree: what a screen that
  // something still draws on is asserted on. Fails the current test when the screen does not
  // settle within `limit`, and then answers the last capture.
  std::vector<std::string> settled_lines(bool history = false, Milliseconds limit = kWait) const;
  PaneCursor cursor() const;
  // A tmux format evaluated for the pane, such as "#{cursor_style}".
  std::string format(const std::string& text) const;

  // Polls `ready` until it holds or `limit` passes; answers whether it held.
  bool wait_until(const std::function<bool()>& ready, Milliseconds limit = kWait) const;
  // Waits until one of the visible rows contains `text`.
  bool wait_for_text(std::string_view text, Milliseconds limit = kWait) const;
  // Waits until the cursor is shown at (x, y).
  bool wait_for_cursor(int x, int y, Milliseconds limit = kWait) const;

  // zambro's process id once it runs; waits for the script to record it.
  std::optional<pid_t> zambro_pid(Milliseconds limit = kWait) const;
  // The exit status once zambro has ended; waits for the script to record it, then for the
  // shell's line "EXIT=<status>" to be shown and the screen to settle, so that the screen read
  // next is the one the run left (the current test fails when the line never shows).
  std::optional<int> exit_status(Milliseconds limit = kWait) const;
  // Waits until zambro waits for a key: its process sleeps in a wait for its input without a
  // timeout (on Windows in wine, sleeps at all) on two looks in a row a poll interval apart,
  // and the screen is the same at both. Answers false when that does not come within `limit`.
  bool waits_for_input(Milliseconds limit = kWait) const;
  // The bytes typed at the pane's terminal that no program has read yet; -1 when the terminal
  // does not tell.
  int unread_input() const;
  std::string stty_before() const;
  std::string stty_after() const;
  // The modes while zambro was last stopped (with job_control).
  std::string stty_stopped() const;

 private:
  // Runs tmux on this session's server; answers its standard output.
  std::string tmux(const std::vector<std::string>& arguments) const;
  std::vector<std::string> capture(const std::vector<std::string>& options) const;

  std::filesystem::path directory_;
  std::string socket_name_;
  std::string socket_path_;
};

}  // namespace zambro::e2e
