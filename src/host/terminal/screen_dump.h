// The screen dumps: what the text screen shows, written out once at the end of a run without a
// terminal, as plain text or with its colours as ANSI sequences. Glyphs are code page 437's, in
// UTF-8, so that the dump reads as the screen looked.
#pragma once

#include <string>

#include "screen/cell_grid.h"

namespace zambro {

// The screen as plain text: exactly 25 lines, each the row's glyphs in UTF-8 without trailing
// blanks, each ending in "\n".
std::string dump_text(const CellGrid& grid);

// The screen with its colours: 25 lines of all 80 glyphs. The first cell of a line carries
// its full SGR (reset, foreground, background, blink), and a new full SGR stands wherever the
// attribute changes; each line ends in ESC[0m and "\n".
std::string dump_ansi(const CellGrid& grid);

}  // namespace zambro
