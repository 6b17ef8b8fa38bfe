// Thrown when the operator breaks off the run with Ctrl-C or Ctrl-Break, in a field or while
// the window fills (break_check.h), after "*Break*" is on the screen. The caller ends the run with
// the key wait.
#pragma once

namespace zambro {

struct Broken {};

}  // namespace zambro
