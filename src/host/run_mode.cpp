#include "host/run_mode.h"

namespace zambro {
namespace {

RunMode attended(KeysFrom keys, OutputKind output, std::string_view term) {
  const bool on_keys_terminal = output == OutputKind::kKeysTerminal;
  return {keys, on_keys_terminal ? ScreenTo::kStandardOutput : ScreenTo::kControllingTerminal,
          is_dumb_terminal(term), !on_keys_terminal};
}

}  // namespace

bool is_dumb_terminal(std::string_view term) {
  return term.empty() || term == "dumb";
}

RunMode choose_run_mode(const RunFacts& facts) {
  // Drawn anywhere else, the screen would share a terminal with whatever reads standard output
  // there (a pager), and the two would fight over its modes.
  if (facts.all_paths_given && facts.output != OutputKind::kKeysTerminal) return RunMode{};
  RunMode mode;
  if (facts.input_is_terminal) {
    mode = attended(KeysFrom::kStandardInput, facts.output, facts.term);
  } else if (facts.all_paths_given) {
    mode = attended(KeysFrom::kControllingTerminal, facts.output, facts.term);
  }
  if (mode.needs_controlling_terminal() && !facts.controlling_terminal) return RunMode{};
  return mode;
}

}  // namespace zambro
