/*
 * Keeps recorded cells in step with the screen by comparing its running scroll count with the
 * count seen at the last call.
 */
#include "screen/typed_cells.h"

#include <algorithm>

namespace zambro {

void TypedCells::add(const TextScreen& screen, CellPosition cell) {
  // Stored cells must be brought up to date first, or the duplicate test would compare positions
  // from different scroll states.
  follow_scrolls(screen);
  if (std::find(cells_.begin(), cells_.end(), cell) == cells_.end()) cells_.push_back(cell);
}

void TypedCells::follow_scrolls(const TextScreen& screen) {
  const long scrolls = screen.scroll_count() - scrolls_seen_;
  scrolls_seen_ = screen.scroll_count();
  if (scrolls == 0 || cells_.empty()) return;
  const int top = screen.window_top();
  const int bottom = screen.window_bottom();
  std::vector<CellPosition> moved;
  for (const CellPosition& cell : cells_) {
    if (cell.row < top || cell.row > bottom) {
      moved.push_back(cell);
    } else if (cell.row - scrolls >= top) {
      // With top 5 and two scrolls, row 7 moves to 5 and row 6 is dropped.
      moved.push_back({cell.row - static_cast<int>(scrolls), cell.column});
    }
  }
  cells_ = std::move(moved);
}

}  // namespace zambro
