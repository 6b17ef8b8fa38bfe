/*
 * Fits a path into an upper-case bar kBarWidth wide, and restores the screen around that bar from
 * an earlier grid.
 */
#include "app/path_bar.h"

#include "text/strings.h"

namespace zambro {

bool path_is_cut(std::string_view path) {
  return path.size() > kBarWidth;
}

std::string path_bar_text(std::string_view path) {
  if (!path_is_cut(path)) return pad(upper_case(path), kBarWidth);
  // The last place goes to the cut mark; a path of exactly kBarWidth characters is shown whole.
  std::string shown = upper_case(path.substr(0, kBarWidth - 1));
  shown.push_back(static_cast<char>(kCutMark));
  return shown;
}

void erase_typing_outside_bar(CellGrid& grid, const CellGrid& before_entry, int row) {
  for (int r = 1; r <= CellGrid::kRows; ++r) {
    for (int c = 1; c <= CellGrid::kColumns; ++c) {
      const bool on_bar = r == row && c >= kPathColumn && c < kPathColumn + kBarWidth;
      if (!on_bar) grid.put(r, c, before_entry.at(r, c));
    }
  }
}

}  // namespace zambro
