// The layout of a text file written item by item: the column that follows the bytes of an
// item, and where its tabs go (text/column_rules.h). The column counts the bytes of 20h and
// above written since the last CR, in one byte, so it runs on from 255 to 0; tab stops repeat
// every 255 columns. LineWriter keeps a file to these rules; whoever lays bytes out ahead of time
// lays them out by lay_out(), so that bytes laid out once and written many times land where
// writing them item by item would put them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "text/column_rules.h"

namespace zambro {

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr int kTabStops = 255;

std::uint8_t column_after(std::uint8_t column, std::string_view bytes);

// What a tab from `column` to column n writes in a file.
inline TabMove file_tab_move(std::uint8_t column, int n) {
  return tab_move(column, n, kTabStops);
}

// What writing `items` one by one from `column` writes before each item's bytes: tabs[i] is
// item i's tab, no line end and no blanks for an item without one. Answers the column after the
// last item. REQUIRES: tabs.size() >= items.size()
std::uint8_t lay_out(std::uint8_t column, std::span<const TabbedItem> items,
                     std::span<TabMove> tabs);

}  // namespace zambro
