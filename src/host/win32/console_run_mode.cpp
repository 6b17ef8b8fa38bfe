#include "host/win32/console_run_mode.h"

namespace zambro {

bool console_may_draw(const ConsoleRunFacts& facts) {
  return facts.output_is_console && (facts.input_is_console || facts.all_paths_given);
}

ConsoleRunChoice choose_console_run_mode(const ConsoleRunFacts& facts) {
  RunFacts run;
  run.all_paths_given = facts.all_paths_given;
  run.controlling_terminal = false;
  if (!console_may_draw(facts) || !facts.virtual_terminal) {
    return {choose_run_mode(run), console_may_draw(facts)};
  }
  run.input_is_terminal = facts.input_is_console;
  run.output = OutputKind::kKeysTerminal;
  // A console takes escape sequences once its virtual-terminal mode is on, whatever TERM says
  // (a variable that Windows itself never sets).
  run.term = "console";
  run.controlling_terminal = facts.input_is_console || facts.console_input;
  return {choose_run_mode(run), false};
}

}  // namespace zambro
