/*
 * Fits a path to its 40-column bar, padded with blanks or cut and marked, and picks out the typed
 * cells that lie off the bar.
 */
#include "app/run/path_bar.h"

#include "text/strings.h"

namespace zambro {

bool path_is_cut(std::string_view path) {
  return path.size() > kBarWidth;
}

std::string path_bar_text(std::string_view path) {
  if (!path_is_cut(path)) return pad(upper_case(path), kBarWidth);
  // 39 characters and the mark fill the 40 columns exactly.
  std::string shown = upper_case(path.substr(0, kBarWidth - 1));
  shown.push_back(static_cast<char>(kCutMark));
  return shown;
}

std::vector<CellPosition> typing_outside_bar(const TypedCells& typed, int row) {
  std::vector<CellPosition> outside;
  for (const CellPosition& cell : typed.cells()) {
    const bool on_bar =
        cell.row == row && cell.column >= kPathColumn && cell.column < kPathColumn + kBarWidth;
    if (!on_bar) outside.push_back(cell);
  }
  return outside;
}

}  // namespace zambro
