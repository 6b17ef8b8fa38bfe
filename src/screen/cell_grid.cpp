#include "screen/cell_grid.h"

#include <algorithm>

namespace zambro {

namespace {

// The columns of `count` cells from `column` on that lie inside a row, as [first, last).
struct ColumnSpan {
  int first;
  int last;
};

ColumnSpan inside_row(int column, std::size_t count) {
  const long long end = std::min(static_cast<long long>(column) + static_cast<long long>(count),
                                 static_cast<long long>(CellGrid::kColumns + 1));
  return {std::max(column, 1), static_cast<int>(end)};
}

}  // namespace

void CellGrid::fill(int row, int column, int count, Cell cell) {
  if (row < 1 || row > kRows) return;
  const ColumnSpan span = inside_row(column, static_cast<std::size_t>(std::max(count, 0)));
  if (span.first >= span.last) return;
  std::fill(&cells_[index(row, span.first)], &cells_[index(row, span.last - 1)] + 1, cell);
}

void CellGrid::put_text(int row, int column, std::string_view characters, std::uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  const ColumnSpan span = inside_row(column, characters.size());
  if (span.first >= span.last) return;
  // The row's place is looked up once: a cell written could otherwise be the place itself, as
  // far as the compiler knows.
  Cell* const cells = &cells_[index(row, span.first)];
  const char* const text = characters.data() + (span.first - column);
  const auto count = static_cast<std::size_t>(span.last - span.first);
  for (std::size_t i = 0; i < count; ++i) {
    cells[i] = Cell{static_cast<std::uint8_t>(text[i]), attribute};
  }
}

void CellGrid::scroll_up(int top, int bottom, Cell fill) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  if (top > bottom) return;
  // The top row's cells become the new bottom row.
  const auto first = row_places_.begin() + (top - 1);
  std::rotate(first, first + 1, row_places_.begin() + bottom);
  fill_row(bottom, fill);
}

}  // namespace zambro
