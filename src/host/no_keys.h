// The keys of a run that needs none: every path was given on the command line and no terminal
// shows the screen. Its input is closed from the start, so nothing is ever read from standard
// input (cron's, a script's, or one that never ends): a fault's or a break's key wait passes at
// once, and no break is ever pending.
#pragma once

#include "screen/key_source.h"

namespace zambro {

class NoKeys final : public KeySource {
 public:
  Key read_key() override { return Key{KeyKind::kEndOfInput}; }
  void discard_typeahead() override {}
  void wait_for_key_press() override {}
  bool break_pending() override { return false; }
};

}  // namespace zambro
