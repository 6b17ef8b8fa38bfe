/*
 * Compares the last row with default cells and, on a terminal with too few rows, starts the view
 * one row lower if any differs.
 */
#include "host/terminal/screen_view.h"

namespace zambro {

bool last_row_in_use(const CellGrid& grid) {
  for (int column = 1; column <= CellGrid::kColumns; ++column) {
    if (grid.at(CellGrid::kRows, column) != Cell{}) return true;
  }
  return false;
}

ScreenView screen_view(const CellGrid& grid, TerminalSize size) {
  if (size.rows >= CellGrid::kRows) return {};
  return {last_row_in_use(grid) ? 2 : 1, kFewestRows};
}

}  // namespace zambro
