// The size of a terminal in character cells. The screen needs 80 columns and 25 rows; a
// smaller terminal shows a notice instead until it is made large enough.
#pragma once

#include "screen/cell_grid.h"

namespace zambro {

struct TerminalSize {
  int rows = CellGrid::kRows;
  int columns = CellGrid::kColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

inline bool holds_screen(TerminalSize size) {
  return size.rows >= CellGrid::kRows && size.columns >= CellGrid::kColumns;
}

}  // namespace zambro
