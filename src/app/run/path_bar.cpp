#include "app/run/path_bar.h"

#include "text/strings.h"

namespace zambro {

bool path_is_cut(std::string_view path) {
  return path.size() > kBarWidth;
}

std::string path_bar_text(std::string_view path) {
  if (!path_is_cut(path)) return pad(upper_case(path), kBarWidth);
  std::string shown = upper_case(path.substr(0, kBarWidth - 1));
  shown.push_back(static_cast<char>(kCutMark));
  return shown;
}

void erase_typing_outside_bar(CellGrid& grid, const CellGrid& before_entry, const TypedCells& typed,
                              int row) {
  for (const CellPosition& cell : typed.cells()) {
    const bool on_bar =
        cell.row == row && cell.column >= kPathColumn && cell.column < kPathColumn + kBarWidth;
    if (!on_bar) grid.put(cell.row, cell.column, before_entry.at(cell.row, cell.column));
  }
}

}  // namespace zambro
