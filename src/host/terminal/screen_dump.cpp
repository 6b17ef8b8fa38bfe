/*
 * Walks the grid row by row and appends each cell's glyph to one string; the plain dump then trims
 * the row, and the coloured one adds a sequence where the attribute changes.
 */
#include "host/terminal/screen_dump.h"

#include <cstddef>

#include "host/terminal/ansi_writer.h"
#include "text/cp437.h"

namespace zambro {

std::string dump_text(const CellGrid& grid) {
  std::string out;
  out.reserve(std::size_t{CellGrid::kRows} * (CellGrid::kColumns + 1));
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    const std::size_t line_start = out.size();
    for (int column = 1; column <= CellGrid::kColumns; ++column) {
      cp437::append_utf8(out, grid.at(row, column).character);
    }
    // Searches the whole output, so for a blank row it finds the line feed of an earlier row, or
    // nothing in row 1. Both cases cut back to line_start.
    const std::size_t last_visible = out.find_last_not_of(' ');
    out.resize(last_visible == std::string::npos || last_visible < line_start ? line_start
                                                                              : last_visible + 1);
    out += '\n';
  }
  return out;
}

std::string dump_ansi(const CellGrid& grid) {
  std::string out;
  out.reserve(std::size_t{CellGrid::kRows} * CellGrid::kColumns * 4);
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    for (int column = 1; column <= CellGrid::kColumns; ++column) {
      const Cell& cell = grid.at(row, column);
      // The test for column 1 comes first, so column 0 is never read.
      if (column == 1 || cell.attribute != grid.at(row, column - 1).attribute) {
        append_sgr(out, cell.attribute);
      }
      cp437::append_utf8(out, cell.character);
    }
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace zambro
