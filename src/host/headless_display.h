// The display of a run without a terminal (input or output redirected): it draws nothing
// while the program runs and does not beep; it only lets a pending signal end the run. What
// the screen shows at the end can be written out with dump_text() or dump_ansi().
#pragma once

#include <string>

#include "screen/display.h"

namespace zambro {

class HeadlessDisplay final : public Display {
 public:
  void changed(const CellGrid& grid, const Cursor& cursor) override;
  void present(const CellGrid& grid, const Cursor& cursor) override;
  void beep() override {}
};

// The screen as plain text: exactly 25 lines, each the row's glyphs in UTF-8 without trailing
// blanks, each ending in "\n".
std::string dump_text(const CellGrid& grid);

// The screen with its colours: 25 lines of all 80 glyphs. The first cell of a line carries
// its full SGR (reset, foreground, background, blink), and a new full SGR stands wherever the
// attribute changes; each line ends in ESC[0m and "\n".
std::string dump_ansi(const CellGrid& grid);

}  // namespace zambro
