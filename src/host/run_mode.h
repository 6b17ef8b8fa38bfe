// Where a run's keys come from and where its screen goes, chosen once at the start from what the
// standard descriptors are, whether the command line gave every path, and TERM.
//
// With every path given no key is needed but Ctrl-C and the key wait, so the screen is drawn
// only when standard output is itself the keys' terminal (standard input's when it is a
// terminal, else the controlling terminal): `zambro --check L H R | less` is unattended and never
// opens the controlling terminal, whose modes then belong to the pager alone. Ctrl-C there is the
// terminal's own interrupt, SIGINT, which ends the run by that signal.
//
// With a path left to type the keys must come from a terminal: standard input when it is one,
// with the screen on it, or on the controlling terminal when standard output is not that
// terminal (`zambro > out.txt`, `zambro | less`); standard output then gets what an unattended
// run writes: the final screen and the check's lines. Without a controlling terminal to draw on,
// and in every other case, the run is unattended: the paths are read as lines from standard
// input and nothing is drawn.
//
// A terminal whose TERM is "dumb", empty or unset takes no escape sequences: the run there is in
// line mode, with plain prompts and lines. The choice is pure, so that every case is a unit test.
#pragma once

#include <string_view>

namespace zambro {

// What standard output is, measured against the keys' terminal: standard input's when it is a
// terminal, else the controlling terminal.
enum class OutputKind { kNotTerminal, kKeysTerminal, kOtherTerminal };

struct RunFacts {
  bool input_is_terminal = false;
  OutputKind output = OutputKind::kNotTerminal;
  bool all_paths_given = false;
  // TERM, empty when unset.
  std::string_view term;
  // Whether the controlling terminal could be opened (false when there is none).
  bool controlling_terminal = true;
};

enum class KeysFrom {
  kStandardInputLines,   // unattended: lines from a pipe or a file
  kStandardInput,        // the terminal on standard input
  kControllingTerminal,  // the controlling terminal, opened by the program
};

enum class ScreenTo { kNowhere, kStandardOutput, kControllingTerminal };

struct RunMode {
  KeysFrom keys = KeysFrom::kStandardInputLines;
  ScreenTo screen = ScreenTo::kNowhere;
  // The terminal takes no escape sequences: prompts and lines only.
  bool line_mode = false;
  // The final screen (in the form the options ask) and the check's lines go to standard output
  // at the end, as an unattended run writes them.
  bool dump_to_standard_output = true;
  friend bool operator==(const RunMode&, const RunMode&) = default;

  bool needs_controlling_terminal() const {
    return keys == KeysFrom::kControllingTerminal || screen == ScreenTo::kControllingTerminal;
  }
};

// True for a TERM that names no terminal able to take escape sequences.
bool is_dumb_terminal(std::string_view term);

RunMode choose_run_mode(const RunFacts& facts);

}  // namespace zambro
