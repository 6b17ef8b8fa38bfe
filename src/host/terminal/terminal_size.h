// The size of a terminal in character cells. The screen is 80 columns by 25 rows; a terminal of
// 24 rows shows 24 of them (see screen_view.h). A smaller terminal shows a notice instead until
// it is made large enough.
#pragma once

#include "screen/cell_grid.h"

namespace zambro {

struct TerminalSize {
  int rows = CellGrid::kRows;
  int columns = CellGrid::kColumns;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The fewest rows on which the screen can be seen: all of it but one row.
inline constexpr int kFewestRows = CellGrid::kRows - 1;

inline bool holds_screen(TerminalSize size) {
  return size.rows >= kFewestRows && size.columns >= CellGrid::kColumns;
}

}  // namespace zambro
