// The terminal display wired to the process's own terminal: frames go to output_fd, frames
// are timed by the steady clock, and every changed() and present() first lets a run-ending
// signal end the run and repaints after a resize.
// REQUIRES: install_signal_handlers() ran, so that signals and resizes are noticed.
#pragma once

#include "host/terminal_display.h"

namespace zambro {

TerminalDisplay make_tty_display(int output_fd = 1);

}  // namespace zambro
