// The "run must end" check: asks whether something from outside the program (a signal, a
// closed console window) has ended the run, and if so throws Interrupted, so that the run
// unwinds and its files are closed on the way out. Main builds it from the platform's signal
// handling and hands it to the pieces that wait or may block: the displays, the key source's
// hooks and the file system. They call it where unwinding is safe; it returns when the run
// goes on. An empty check never ends the run.
#pragma once

#include <functional>

namespace zambro {

using RunEndCheck = std::function<void()>;

}  // namespace zambro
