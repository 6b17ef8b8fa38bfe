// Field entry reads one value from the keyboard: it prints the prompt, lets the operator type
// and edit a line at the print position, and parses it as exactly one string item (see
// string_item.h). A line that is not one item gets "Redo from start" on a row of its own and a
// fresh entry below it, as often as it takes; the key source is told of each such line
// (KeySource::line_refused) before the entry starts again.
//
// A value that comes from elsewhere (a path given on the command line) can be entered as if it
// had been typed: the screen then looks as after typing it and Enter, but the value is taken as
// it stands, not parsed.
#pragma once

#include <string>
#include <string_view>

#include "screen/key_source.h"
#include "screen/text_screen.h"
#include "screen/typed_cells.h"

namespace zambro {

struct FieldEntry {
  std::string value;
  // Every cell that the typing of the entry wrote, its refused lines' included, as the screen
  // holds them now; not the rows of "Redo from start".
  TypedCells typed_cells;
};

// Returns the value typed, the empty string included. Throws Broken when the operator breaks
// off the run and InputEnded when the keys run out before a line was begun.
// REQUIRES: the print position lies inside the print window.
FieldEntry enter_field(TextScreen& screen, KeySource& keys, std::string_view prompt);

// Enters `value` as if typed after the prompt: its characters are shown as glyphs and it is
// accepted as it stands, quotes, commas and blanks included.
// REQUIRES: as for enter_field; value.size() <= 255 (what a field holds).
FieldEntry enter_as_typed(TextScreen& screen, std::string_view prompt, std::string_view value);

}  // namespace zambro
