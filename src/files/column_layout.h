// The layout of a text file written item by item: the column that follows the bytes of an
// item, and what a tab to a column writes. The column counts the bytes of 20h and above written
// since the last CR, in one byte, so it runs on from 255 to 0; tab stops repeat every 255
// columns, and a tab to a column already passed ends the line first. LineWriter keeps a file to
// these rules; whoever lays bytes out ahead of time follows the same ones, so that bytes laid out
// once and written many times land where writing them item by item would put them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zambro {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr int kTabStops = 255;

std::uint8_t column_after(std::uint8_t column, std::string_view bytes);

// What a tab from `column` to column n (counted from 1) writes: a line end when the column is
// already past n, then `blanks` blanks; the column it leaves is `column_reached`.
struct TabMove {
  bool ends_line;
  std::size_t blanks;
  std::uint8_t column_reached;
};
TabMove tab_move(std::uint8_t column, int n);

}  // namespace zambro
