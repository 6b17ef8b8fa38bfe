// The line editor takes one line from the keyboard at the print position: it reads keys, keeps
// the entry line (see entry_line.h) and echoes every change on the text screen at once.
//
// The field's cells run from the print position at the start, left to right, on to column 1 of
// the next row after column 80; the print window scrolls when the field runs past its bottom
// row, and the field moves up with it. While waiting for a key the cursor is shown on the cell
// of the cursor index, as an underline in overwrite mode and as a block in insert mode.
//
// A key that the entry line refuses beeps; the keys of one paste (Key::origin) beep once
// between them, however many are refused, while keys typed one by one beep each time.
//
// Enter returns the text and leaves the print position on the cell where the cursor stood.
// Ctrl-C or Ctrl-Break writes "*Break*" after the text and throws Broken. When the keys run out
// the line counts as entered, unless no key came at all: then it throws InputEnded.
#pragma once

#include <string>
#include <string_view>

#include "screen/key_source.h"
#include "screen/text_screen.h"
#include "screen/typed_cells.h"

namespace zambro {

// After Enter, adds the cells the typing wrote to `typed` when it is given.
// REQUIRES: the print position lies inside the print window.
std::string edit_line(TextScreen& screen, KeySource& keys, TypedCells* typed = nullptr);

// Shows `text` as if it had been typed from the print position and Enter pressed: the same
// cells, the same print position and cursor afterwards. Its characters are glyphs, and it takes
// no more than the entry line's 255.
// REQUIRES: the print position lies inside the print window; text.size() <= 255.
void echo_as_entered(TextScreen& screen, std::string_view text, TypedCells* typed = nullptr);

}  // namespace zambro
