// Any sequence of text screen operations with any arguments: the print position stays within
// rows 1-25 and columns 1-81, an operation that faults changes nothing, and only the console
// output writes outside the print window. Inside the window's rules that means: clearing
// touches the window and row 25; printing touches the window, row 25 when it starts there or
// clears with a form feed, and, when the console output left the print position outside the
// window, the rows between that position and the window, which it crosses on its way in.
//
// A second screen takes the same operations, but prints a line that is plain (plain_line)
// through print_plain_line, the report rows' path: its grid, print position, window, colour and
// scroll count agree with the first after every operation.
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "screen/cell_grid.h"
#include "screen/text_screen.h"
#include "testing/recording_display.h"
#include "text/fault.h"

namespace {

using namespace zambro;

constexpr int kRows = CellGrid::kRows;
constexpr int kColumns = CellGrid::kColumns;
constexpr std::size_t kMostOperations = 1000;

enum class Operation {
  kClearScreen,
  kSetColour,
  kLocate,
  kPrintItem,
  kEndPrintLine,
  kNewLine,
  kTabToColumn,
  kSetPrintWindow,
  kPutCharacter,
  kConsoleWrite,
  kSetPrintPosition,
  kPrintLine,
  kCount,
};

struct State {
  CellGrid grid;
  int row;
  int column;
  int top;
  int bottom;
  std::uint8_t attribute;
  long scrolls;
};

State state_of(TextScreen& screen) {
  return {screen.grid(),        screen.print_row(),     screen.print_column(),
          screen.window_top(),  screen.window_bottom(), screen.text_attribute(),
          screen.scroll_count()};
}

bool same_row(const CellGrid& a, const CellGrid& b, int row) {
  for (int column = 1; column <= kColumns; ++column) {
    if (a.at(row, column) != b.at(row, column)) return false;
  }
  return true;
}

bool same_state(const State& a, const State& b) {
  for (int row = 1; row <= kRows; ++row) {
    if (!same_row(a.grid, b.grid, row)) return false;
  }
  return a.row == b.row && a.column == b.column && a.top == b.top && a.bottom == b.bottom &&
         a.attribute == b.attribute && a.scrolls == b.scrolls;
}

// The rows an operation may write, from the state it starts in.
bool may_write_row(Operation operation, std::string_view text, const State& before, int row) {
  if (row >= before.top && row <= before.bottom) return true;
  if (operation == Operation::kClearScreen) return row == kRows;
  if (row == kRows && text.find('\x0C') != std::string_view::npos) return true;
  if (before.row < before.top) return row >= before.row && row < before.top;
  if (before.row > before.bottom) return row > before.bottom;
  return false;
}

std::string_view text_argument(FuzzInput& input) {
  return input.take(input.byte() % 128);
}

// Runs one operation decoded from the input; returns the text it wrote, if any. With
// `plain_path`, a plain line goes through print_plain_line.
std::string_view run(Operation operation, FuzzInput& input, TextScreen& screen,
                     bool plain_path = false) {
  std::string_view text;
  switch (operation) {
    case Operation::kClearScreen:
      screen.clear_screen();
      break;
    case Operation::kSetColour: {
      const int foreground = input.any_int();
      screen.set_colour(foreground, input.any_int());
      break;
    }
    case Operation::kLocate: {
      const int row = input.any_int();
      const int column = input.any_int();
      screen.locate(row, column);
      FUZZ_CHECK(screen.print_row() == row && screen.print_column() == column);
      break;
    }
    case Operation::kPrintItem:
      text = text_argument(input);
      screen.print_item(text);
      break;
    case Operation::kEndPrintLine:
      text = text_argument(input);
      screen.end_print_line(text);
      break;
    case Operation::kNewLine:
      screen.new_line();
      break;
    case Operation::kTabToColumn:
      screen.tab_to_column(input.any_int());
      break;
    case Operation::kSetPrintWindow: {
      const int top = input.any_int();
      const int bottom = input.any_int();
      screen.set_print_window(top, bottom);
      FUZZ_CHECK(screen.print_row() == top && screen.print_column() == 1);
      break;
    }
    case Operation::kPutCharacter:
      screen.put_character(input.byte());
      break;
    case Operation::kConsoleWrite:
      screen.console_write(text_argument(input));
      break;
    case Operation::kSetPrintPosition: {
      const int row = input.in_range(1, kRows);
      screen.set_print_position(row, input.in_range(1, kColumns + 1));
      break;
    }
    case Operation::kPrintLine: {
      // The bytes the items came from stand in for their texts (a form feed among them).
      const FuzzInput start = input;
      std::vector<TabbedItem> items(input.byte() % 6);
      for (TabbedItem& item : items) {
        item.column = input.byte() % 90;
        item.text = input.take(input.byte() % 48);
      }
      text = FuzzInput(start).take(start.size() - input.size());
      if (plain_path && plain_line(items)) {
        screen.print_plain_line(items);
      } else {
        screen.print_line(items);
      }
      break;
    }
    case Operation::kCount:
      break;
  }
  return text;
}

void check_operation(Operation operation, FuzzInput& input, TextScreen& screen) {
  const State before = state_of(screen);
  std::string_view text;
  try {
    text = run(operation, input, screen);
  } catch (const Fault& fault) {
    FUZZ_CHECK(fault.message() == fault_text::kIllegalFunctionCall);
    FUZZ_CHECK(same_state(state_of(screen), before));
    return;
  }
  FUZZ_CHECK(screen.print_row() >= 1 && screen.print_row() <= kRows);
  FUZZ_CHECK(screen.print_column() >= 1 && screen.print_column() <= kColumns + 1);
  FUZZ_CHECK(screen.window_top() >= 1 && screen.window_top() <= screen.window_bottom() &&
             screen.window_bottom() <= kRows);
  if (operation == Operation::kConsoleWrite) return;
  for (int row = 1; row <= kRows; ++row) {
    if (!may_write_row(operation, text, before, row)) {
      FUZZ_CHECK(same_row(screen.grid(), before.grid, row));
    }
  }
}

// Distinct cells, so that writing a blank shows as a change.
void fill_with_pattern(CellGrid& grid) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      grid.put(row, column, Cell{static_cast<std::uint8_t>('A' + (row + column) % 26), 0x1E});
    }
  }
}

// The second screen runs the operation from its own copy of the input.
void check_plain_path_twin(Operation operation, FuzzInput input, TextScreen& twin,
                           TextScreen& screen) {
  try {
    run(operation, input, twin, /*plain_path=*/true);
  } catch (const Fault&) {
  }
  FUZZ_CHECK(same_state(state_of(twin), state_of(screen)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  CellGrid grid;
  fill_with_pattern(grid);
  RecordingDisplay display;
  TextScreen screen(grid, display);
  CellGrid twin_grid = grid;
  RecordingDisplay twin_display;
  TextScreen twin(twin_grid, twin_display);
  for (std::size_t i = 0; i < kMostOperations && !input.empty(); ++i) {
    const auto operation =
        static_cast<Operation>(input.byte() % static_cast<int>(Operation::kCount));
    const FuzzInput twin_input = input;
    check_operation(operation, input, screen);
    check_plain_path_twin(operation, twin_input, twin, screen);
  }
  return 0;
}
