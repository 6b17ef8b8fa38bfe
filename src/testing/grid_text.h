// For tests: the character bytes of a stretch of a grid row, so that a test can compare what the
// screen shows with a string.
#pragma once

#include <string>

#include "screen/cell_grid.h"

namespace zambro {

inline std::string row_bytes(const CellGrid& grid, int row, int first = 1,
                             int last = CellGrid::kColumns) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += static_cast<char>(grid.at(row, column).character);
  }
  return text;
}

// The whole row without its trailing blanks.
inline std::string trimmed_row(const CellGrid& grid, int row) {
  std::string text = row_bytes(grid, row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// How many cells of the two grids differ.
inline int cells_differing(const CellGrid& a, const CellGrid& b) {
  int count = 0;
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    for (int column = 1; column <= CellGrid::kColumns; ++column) {
      if (!(a.at(row, column) == b.at(row, column))) ++count;
    }
  }
  return count;
}

}  // namespace zambro
