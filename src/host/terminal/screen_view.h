// Which rows of the 25-row screen a terminal shows. A terminal of 25 rows or more shows them
// all. One of 24 rows, the most common size, shows rows 1 to 24 while row 25 is unused, and rows
// 2 to 25 as soon as row 25 holds anything (the fault line, "Hit any key"): the title's top
// border is the row that a run can best do without, and what the run says last stays in view.
#pragma once

#include "host/terminal/terminal_size.h"
#include "screen/cell_grid.h"

namespace zambro {

struct ScreenView {
  int first_row = 1;           // the screen row shown on the terminal's first row
  int rows = CellGrid::kRows;  // how many screen rows are shown
  friend bool operator==(const ScreenView&, const ScreenView&) = default;

  bool shows(int screen_row) const {
    return screen_row >= first_row && screen_row < first_row + rows;
  }
  // The terminal row, from 1, of a shown screen row.
  int terminal_row(int screen_row) const { return screen_row - first_row + 1; }
};

// True when any cell of row 25 holds a character other than a blank or an attribute other than
// the default 07h.
bool last_row_in_use(const CellGrid& grid);

// The rows `grid` shows on a terminal of `size`.
// REQUIRES: holds_screen(size).
ScreenView screen_view(const CellGrid& grid, TerminalSize size);

}  // namespace zambro
