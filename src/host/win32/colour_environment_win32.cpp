// A console is never taken for a terminal that shows colour codes: the lines are written after
// the run, when the console has its own modes back, and a console without virtual-terminal
// processing (which is its mode unless a program sets it) shows the codes as text. --color=always
// still colours, for a terminal program that reads the output through a pipe.
#include "host/colour_environment.h"

namespace zambro {

bool shows_colour_codes(int /*fd*/) {
  return false;
}

}  // namespace zambro
