// Field entry reads one value from the keyboard: it prints the prompt, lets the operator type
// and edit a line at the print position, and parses it as exactly one string item (see
// string_item.h). A line that is not one item gets "Redo from start" on a row of its own and a
// fresh entry below it, as often as it takes; the key source is told of each such line
// (KeySource::line_refused) before the entry starts again.
#pragma once

#include <string>
#include <string_view>

#include "screen/key_source.h"
#include "screen/text_screen.h"

namespace zambro {

// Returns the value typed, the empty string included. Throws Broken when the operator breaks
// off the run and InputEnded when the keys run out before a line was begun.
// REQUIRES: the print position lies inside the print window.
std::string read_field(TextScreen& screen, KeySource& keys, std::string_view prompt);

}  // namespace zambro
