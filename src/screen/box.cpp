#include "screen/box.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zambro {

namespace {

struct FrameCharacters {
  std::uint8_t horizontal;
  std::uint8_t vertical;
  std::uint8_t top_left;
  std::uint8_t top_right;
  std::uint8_t bottom_left;
  std::uint8_t bottom_right;
};

constexpr std::array<FrameCharacters, 4> kRuledStyles{{
    {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},  // single
    {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},  // double
    {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},  // double horizontal, single vertical
    {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},  // single horizontal, double vertical
}};

constexpr std::uint8_t kKeepAttribute = 0xFF;

FrameCharacters characters_of(std::uint8_t style) {
  if (style >= 1 && style <= 4) return kRuledStyles[style - 1];
  return {style, style, style, style, style, style};
}

void put_frame_cell(CellGrid& grid, int row, int column, std::uint8_t character,
                    std::uint8_t attribute) {
  if (attribute == kKeepAttribute) {
    grid.put_character(row, column, character);
  } else {
    grid.put(row, column, Cell{character, attribute});
  }
}

// One horizontal edge, left to right; only the columns on the grid are visited, so a frame
// given far off the screen costs no more than one on it.
void put_frame_edge(CellGrid& grid, int row, int left, int right, std::uint8_t corner_left,
                    std::uint8_t edge, std::uint8_t corner_right, std::uint8_t attribute) {
  put_frame_cell(grid, row, left, corner_left, attribute);
  int last = std::min(right - 1, CellGrid::kColumns);
  for (int column = std::max(left + 1, 1); column <= last; ++column) {
    put_frame_cell(grid, row, column, edge, attribute);
  }
  put_frame_cell(grid, row, right, corner_right, attribute);
}

}  // namespace

void draw_box(CellGrid& grid, int top, int left, int bottom, int right, int style, int attribute) {
  // Differences are taken in 64 bits: no pair of arguments may overflow the check.
  if (static_cast<long long>(bottom) - top < 2 || static_cast<long long>(right) - left < 2) {
    return;
  }
  const FrameCharacters frame = characters_of(static_cast<std::uint8_t>(style & 0xFF));
  const auto attribute_byte = static_cast<std::uint8_t>(attribute & 0xFF);

  put_frame_edge(grid, top, left, right, frame.top_left, frame.horizontal, frame.top_right,
                 attribute_byte);
  int last_inside_row = std::min(bottom - 1, CellGrid::kRows);
  for (int row = std::max(top + 1, 1); row <= last_inside_row; ++row) {
    put_frame_cell(grid, row, left, frame.vertical, attribute_byte);
    put_frame_cell(grid, row, right, frame.vertical, attribute_byte);
  }
  put_frame_edge(grid, bottom, left, right, frame.bottom_left, frame.horizontal, frame.bottom_right,
                 attribute_byte);
}

}  // namespace zambro
