// The keys of an unattended run: standard input, a pipe or a file, read as typed lines in pipe
// mode, UTF-8 or, after a byte-order mark that says so, UTF-16 (see key_decoder.h and
// typed_line_check.h). A line that cannot be typed ends the run
// with InputRefused; a line that a field refuses is handed to `on_line_refused` with its note.
// A wait for input ends when the run must end: the run-end check then throws. Each platform's
// file (piped_keys_posix.cpp, piped_keys_win32.cpp) defines the factory.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/run_end_check.h"
#include "screen/key_source.h"

namespace zambro {

using LineRefusedNote = std::function<void(const std::string& note)>;

// REQUIRES: install_signal_handlers() ran.
std::unique_ptr<KeySource> make_piped_keys(RunEndCheck run_end_check,
                                           LineRefusedNote on_line_refused);

}  // namespace zambro
