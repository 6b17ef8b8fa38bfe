// The cell grid stands for the PC's text video memory: 25 rows of 80 cells, each a CP437
// character byte and an attribute byte (bits 0-3 foreground, 4-6 background, 7 blink).
// Rows and columns count from 1, as on the screen. Writes outside the grid are ignored, so no
// caller can ever write past it.
//
// A scroll moves the rows, not their cells: the grid keeps where each row's cells stand, and a
// scroll of a window of n rows moves n places and blanks one row, so that the report's rows
// scrolling through the result window cost a row's cells each, not the window's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zambro {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A cell's place on the grid.
struct CellPosition {
  int row = 1;
  int column = 1;
  friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

class CellGrid {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  static bool contains(int row, int column) {
    return row >= 1 && row <= kRows && column >= 1 && column <= kColumns;
  }

  // REQUIRES: contains(row, column)
  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  // The cells of a row, columns 1 to 80. REQUIRES: 1 <= row <= kRows
  std::span<const Cell, kColumns> row_cells(int row) const {
    return std::span<const Cell, kColumns>(&cells_[index(row, 1)], kColumns);
  }
  std::span<Cell, kColumns> row_cells(int row) {
    return std::span<Cell, kColumns>(&cells_[index(row, 1)], kColumns);
  }
  // Whether the two show the same cells, wherever each keeps its rows.
  friend bool operator==(const CellGrid& a, const CellGrid& b);

  void put(int row, int column, Cell cell) {
    if (contains(row, column)) cells_[index(row, column)] = cell;
  }
  // Writes the character byte alone; the cell keeps its attribute.
  void put_character(int row, int column, std::uint8_t character) {
    if (contains(row, column)) cells_[index(row, column)].character = character;
  }
  void fill_row(int row, Cell cell) { fill(row, 1, kColumns, cell); }
  // Writes `count` copies of `cell` from (row, column) rightwards, within the row.
  void fill(int row, int column, int count, Cell cell);
  // Writes the characters from (row, column) rightwards in one attribute, within the row.
  void put_text(int row, int column, std::string_view characters, std::uint8_t attribute);
  // Rows top + 1 to bottom move up one row; the bottom row becomes `fill`.
  void scroll_up(int top, int bottom, Cell fill);

 private:
  using RowPlaces = std::array<std::uint8_t, kRows>;
  static constexpr RowPlaces kRowsInOrder = [] {
    RowPlaces places{};
    for (std::size_t i = 0; i < places.size(); ++i) places[i] = static_cast<std::uint8_t>(i);
    return places;
  }();

  // REQUIRES: contains(row, column), so the offset is never negative.
  std::size_t index(int row, int column) const {
    return std::size_t{row_places_[static_cast<std::size_t>(row - 1)]} * kColumns +
           static_cast<std::size_t>(column - 1);
  }
  std::array<Cell, std::size_t{kRows} * kColumns> cells_{};
  // Where the cells of row r stand in cells_: from row_places_[r - 1] * kColumns on.
  RowPlaces row_places_ = kRowsInOrder;
};

}  // namespace zambro
