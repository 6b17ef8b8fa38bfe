/*
 * Writes runs of cells into a row and scrolls a band of rows. Text and fill are both cut to the
 * row by inside_row, so runs of one length land on the same columns.
 */
#include "screen/cell_grid.h"

#include <algorithm>

namespace zambro {

namespace {

// The columns of `count` cells from `column` on that lie inside a row, as [first, last).
struct ColumnSpan {
  int first;
  int last;
};

// The sum is taken in long long so that it cannot overflow int. Column 79 with 6 cells gives [79,
// 81); a run wholly left of the row gives last <= first, which the loops take as empty.
ColumnSpan inside_row(int column, std::size_t count) {
  const long long end = std::min(static_cast<long long>(column) + static_cast<long long>(count),
                                 static_cast<long long>(CellGrid::kColumns + 1));
  return {std::max(column, 1), static_cast<int>(end)};
}

}  // namespace

void CellGrid::fill(int row, int column, int count, Cell cell) {
  if (row < 1 || row > kRows) return;
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
  const ColumnSpan span = inside_row(column, static_cast<std::size_t>(std::max(count, 0)));
  for (int c = span.first; c < span.last; ++c) cells_[index(row, c)] = cell;
}

void CellGrid::put_text(int row, int column, std::string_view characters, std::uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  const ColumnSpan span = inside_row(column, characters.size());
  for (int c = span.first; c < span.last; ++c) {
    cells_[index(row, c)] = Cell{
        static_cast<std::uint8_t>(characters[static_cast<std::size_t>(c - column)]), attribute};
  }
}

void CellGrid::scroll_up(int top, int bottom, Cell fill) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  if (top > bottom) return;
  Cell* const first = cells_.data() + index(top, 1);
  Cell* const last = cells_.data() + index(bottom, 1);
  // The rows move to lower addresses, so a forward copy reads each cell before overwriting it.
  std::copy(first + kColumns, last + kColumns, first);
  fill_row(bottom, fill);
}

}  // namespace zambro
