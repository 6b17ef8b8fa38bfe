#include "host/line_mode_display.h"

#include <utility>

#include "host/terminal/screen_dump.h"
#include "text/cp437.h"

namespace zambro {
namespace {

// The glyphs of row `row` from column 1 up to `end_column` (not included), in UTF-8, without
// the blanks around them.
std::string row_text(const CellGrid& grid, int row, int end_column) {
  std::string text;
  for (int column = 1; column < end_column && column <= CellGrid::kColumns; ++column) {
    cp437::append_utf8(text, grid.at(row, column).character);
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// What the run wrote into row `row` since `before`: the row's text up to the last cell that
// changed, without the blanks around it. Empty for a row outside the grid.
std::string new_text(const CellGrid& before, const CellGrid& now, int row) {
  if (row < 1 || row > CellGrid::kRows) return {};
  int last_changed = 0;
  for (int column = 1; column <= CellGrid::kColumns; ++column) {
    if (now.at(row, column) != before.at(row, column)) last_changed = column;
  }
  return row_text(now, row, last_changed + 1);
}

}  // namespace

LineModeDisplay::LineModeDisplay(Sink sink, RunEndCheck run_end_check)
    : sink_(std::move(sink)), run_end_check_(std::move(run_end_check)) {}

void LineModeDisplay::changed(const CellGrid& grid, const Cursor& cursor) {
  if (run_end_check_) run_end_check_();
  look(grid, cursor);
}

void LineModeDisplay::present(const CellGrid& grid, const Cursor& cursor) {
  if (run_end_check_) run_end_check_();
  look(grid, cursor);
}

void LineModeDisplay::look_for_events() {
  if (run_end_check_) run_end_check_();
}

void LineModeDisplay::finish() {
  if (grid_ == nullptr) return;
  std::string text = "\n";
  text += dump_text(*grid_);
  sink_(text);
}

void LineModeDisplay::look(const CellGrid& grid, const Cursor& cursor) {
  grid_ = &grid;
  if (!cursor.visible) {
    field_waiting_ = false;
    return;
  }
  if (field_waiting_) return;
  field_waiting_ = true;
  if (!labels_) labels_ = grid;
  std::string prompt = row_text(*labels_, cursor.row, cursor.column);
  if (prompt.empty()) {
    // An entry started again below what refused the last one.
    if (const std::string why = new_text(*labels_, grid, cursor.row - 1); !why.empty()) {
      sink_(why + "\n");
    }
    prompt = last_prompt_;
  } else {
    last_prompt_ = prompt;
  }
  if (!prompt.empty()) sink_(prompt + " ");
}

}  // namespace zambro
