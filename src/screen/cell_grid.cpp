#include "screen/cell_grid.h"

#include <algorithm>

namespace zambro {

void CellGrid::scroll_up(int top, int bottom, Cell fill) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  if (top > bottom) return;
  auto first = cells_.begin() + index(top, 1);
  auto last = cells_.begin() + index(bottom, 1);
  std::copy(first + kColumns, last + kColumns, first);
  fill_row(bottom, fill);
}

}  // namespace zambro
