/*
 * Drops the keys and writes the note first, as nothing here follows the throw.
 */
#include "screen/break_check.h"

#include "screen/broken.h"

namespace zambro {

void check_for_break(TextScreen& screen, KeySource& keys) {
  if (!keys.break_pending()) return;
  keys.discard_typeahead();
  screen.console_write("*Break*");
  throw Broken{};
}

}  // namespace zambro
