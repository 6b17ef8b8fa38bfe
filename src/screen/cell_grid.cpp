/*
 * Writes are clipped to the grid first and only then turned into cell addresses, since an address
 * is computed from a row and column without a check. Rows are reached through the row place table,
 * which scrolling rotates, so row r need not be the r-th stored row.
 */
#include "screen/cell_grid.h"

#include <algorithm>

#include "screen/cell_runs.h"

namespace zambro {

namespace {

// The columns of `count` cells from `column` on that lie inside a row, as [first, last).
struct ColumnSpan {
  int first;
  int last;
};

ColumnSpan inside_row(int column, std::size_t count) {
  // Summed in 64 bits, so a column near the int limit cannot overflow. Column -3 with 10 cells
  // gives [1, 7); column 90 gives first 90 and last 81, which callers take as empty.
  const long long end = std::min(static_cast<long long>(column) + static_cast<long long>(count),
                                 static_cast<long long>(CellGrid::kColumns + 1));
  return {std::max(column, 1), static_cast<int>(end)};
}

}  // namespace

void CellGrid::fill(int row, int column, int count, Cell cell) {
  if (row < 1 || row > kRows) return;
  const ColumnSpan span = inside_row(column, static_cast<std::size_t>(std::max(count, 0)));
  if (span.first >= span.last) return;
  fill_cells(&cells_[index(row, span.first)], static_cast<std::size_t>(span.last - span.first),
             cell);
}

void CellGrid::put_text(int row, int column, std::string_view characters, std::uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  const ColumnSpan span = inside_row(column, characters.size());
  if (span.first >= span.last) return;
  // Characters left of column 1 are skipped, not shifted: from column -3, the first four are
  // dropped.
  put_characters(&cells_[index(row, span.first)],
                 characters.substr(static_cast<std::size_t>(span.first - column),
                                   static_cast<std::size_t>(span.last - span.first)),
                 attribute);
}

bool operator==(const CellGrid& a, const CellGrid& b) {
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    // Compared row by row, because equal screens may store their rows in different order after
    // scrolling.
    const std::span<const Cell, CellGrid::kColumns> a_row = a.row_cells(row);
    if (!std::equal(a_row.begin(), a_row.end(), b.row_cells(row).begin())) return false;
  }
  return true;
}

void CellGrid::scroll_up(int top, int bottom, Cell fill) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kRows);
  if (top > bottom) return;
  // The top row's cells become the new bottom row.
  const auto first = row_places_.begin() + (top - 1);
  const std::uint8_t top_place = *first;
  // With top 2 and bottom 4, places 0 1 2 3 4 become 0 2 3 1 4.
  std::copy(first + 1, row_places_.begin() + bottom, first);
  row_places_[static_cast<std::size_t>(bottom - 1)] = top_place;
  // Must follow the rotation, so that bottom already names the recycled cells.
  fill_cells(row_cells(bottom).data(), kColumns, fill);
}

}  // namespace zambro
