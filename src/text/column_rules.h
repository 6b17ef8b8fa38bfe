// How a tab and a column place text, on the screen and in a report file alike. A line is written
// item by item, each item perhaps after a tab to a column; the column counts what the line holds
// so far. A tab to column n (counted from 1) goes to the tab stop of n, the stops repeating
// every `stops` columns (n = 0 and below count as 1); a tab to a column that the line has passed
// ends the line first and then goes there on the next one. What an item's bytes do to the
// column is the medium's own (the screen wraps at its 80th column, a file counts in one byte:
// files/column_layout.h), and so is how a line ends; the tab is the same rule for both.
#pragma once

#include <string_view>

namespace zambro {

// One piece of a line: a tab to `column` first (none when `column` is 0), then `text` written
// as one item.
struct TabbedItem {
  int column = 0;
  std::string_view text;
};

// What a tab writes: a line end when the line has passed the stop, then `blanks` blanks; the
// line then stands at `column_reached`. Columns here count from 0, as the columns passed.
struct TabMove {
  bool ends_line;
  int blanks;
  int column_reached;
};

// REQUIRES: column >= 0, stops >= 1
constexpr TabMove tab_move(int column, int n, int stops) {
  // The usual column lies on the first stops and needs no division.
  const int target = n <= 0 ? 0 : (n <= stops ? n - 1 : (n - 1) % stops);
  const bool ends_line = column > target;
  return {ends_line, ends_line ? target : target - column, target};
}

}  // namespace zambro
