// Where keystrokes come from: the terminal, a pipe, or a scripted list in tests.
#pragma once

#include "screen/key.h"
#include "screen/string_item.h"

namespace zambro {

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Blocks until the next key. Once the input is closed it answers kEndOfInput, every time.
  virtual Key read_key() = 0;
  // Drops the keys typed ahead and not yet read.
  virtual void discard_typeahead() = 0;
  // The key wait at the end of a broken run: pause briefly, drop what was typed ahead, then
  // wait for one key press. Never waits once the input is closed.
  virtual void wait_for_key_press() = 0;
  // Never waits: has the operator typed Ctrl-C or Ctrl-Break while no field was waiting? The
  // keys typed with it are dropped, as the key wait would drop them. A source of unattended
  // input answers false: a Ctrl-C byte in the rest of a file is no break.
  virtual bool break_pending() = 0;
  // The line just entered was refused and the field asks for it again ("Redo from start"). A
  // source of unattended input tells which line it was and what to type instead, for nobody
  // sees that screen; at a terminal the operator does, so nothing more is needed there.
  virtual void line_refused(ItemRefusal /*why*/) {}
};

}  // namespace zambro
