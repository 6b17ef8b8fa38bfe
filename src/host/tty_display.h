// The terminal display wired to the process's own terminal: frames go to output_fd, frames
// are timed by a monotonic clock, and every changed() and present() first runs the run-end
// check and repaints after a resize.
// REQUIRES: install_signal_handlers() ran, so that resizes are noticed.
#pragma once

#include "host/run_end_check.h"
#include "host/terminal_display.h"

namespace zambro {

TerminalDisplay make_tty_display(int output_fd, RunEndCheck run_end_check);

}  // namespace zambro
