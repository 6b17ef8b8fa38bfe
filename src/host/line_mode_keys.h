// The keys of a terminal in line mode (see line_mode_display.h): another key source's, except
// that the key wait after a fault or a break does not wait. Nothing of the screen is on the
// terminal before the run ends, so "Hit any key" could not be seen: a wait for a line there
// would be a wait nobody knows of, and the line typed to end it would be lost to the shell.
// The final screen, printed at once, shows the fault or the break.
#pragma once

#include "screen/key_source.h"

namespace zambro {

class LineModeKeys final : public KeySource {
 public:
  // REQUIRES: `keys` outlives this source.
  explicit LineModeKeys(KeySource& keys) : keys_(keys) {}

  Key read_key() override { return keys_.read_key(); }
  void discard_typeahead() override { keys_.discard_typeahead(); }
  void wait_for_key_press() override {}
  bool break_pending() override { return keys_.break_pending(); }

 private:
  KeySource& keys_;
};

}  // namespace zambro
