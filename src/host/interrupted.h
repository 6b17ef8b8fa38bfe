// A signal from outside (see signals.h) ends the run by unwinding: open
// files are closed on the way out, so the report keeps every row written before the signal,
// and main restores the terminal and re-raises the signal for the usual 128 + signal status.
#pragma once

namespace zambro {

struct Interrupted {
  int signal_number = 0;
};

}  // namespace zambro
