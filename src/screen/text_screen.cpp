#include "screen/text_screen.h"

#include <algorithm>
#include <cstring>

#include "screen/box.h"
#include "screen/cell_runs.h"
#include "screen/fault_sites.h"
#include "text/column_rules.h"
#include "text/fault.h"

namespace zambro {

namespace {

constexpr int kLastRow = CellGrid::kRows;
constexpr int kLastColumn = CellGrid::kColumns;
// The print column after a character went into column 80: the row is full.
constexpr int kRowFull = kLastColumn + 1;
// The console's own scrolling knows nothing of the text colour: its new row is light grey on
// black, the attribute the operating system itself writes with.
constexpr std::uint8_t kConsoleFillAttribute = 0x07;

constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kHome = 11;
constexpr std::uint8_t kFormFeed = 12;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kCursorRight = 28;
constexpr std::uint8_t kCursorLeft = 29;
constexpr std::uint8_t kCursorUp = 30;
constexpr std::uint8_t kCursorDown = 31;

// True for the characters that print_character acts on instead of writing their glyph.
constexpr bool has_control_effect(std::uint8_t c) {
  return c < 32 && ((c >= kBell && c <= kCarriageReturn && c != kBackspace) || c >= kCursorRight);
}

// How many characters from the start of the text are plain glyphs.
std::size_t glyph_run_length(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && !has_control_effect(static_cast<std::uint8_t>(text[n]))) ++n;
  return n;
}

// Whether any byte of the text is below 32, eight bytes at a time: a byte below 32 is the only
// one whose subtraction of 32 borrows into its high bit while that bit was clear.
bool has_byte_below_32(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = kOnes * 0x80;
  const auto below_32 = [](std::uint64_t word) {
    return ((word - kOnes * 32) & ~word & kHighBits) != 0;
  };
  const std::size_t size = text.size();
  if (size < 8) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<std::uint8_t>(c) < 32; });
  }
  std::uint64_t word = 0;
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    std::memcpy(&word, text.data() + i, 8);
    if (below_32(word)) return true;
  }
  // The last eight bytes, overlapping the words already seen.
  std::memcpy(&word, text.data() + size - 8, 8);
  return below_32(word);
}

bool all_glyphs(std::string_view text) {
  // Names seldom hold any byte below 32; only those that do are looked at byte by byte.
  return !has_byte_below_32(text) || glyph_run_length(text) == text.size();
}

// Whether the items, printed from column 1 by the rules of tab_to_column and print_item, stay
// on that one row (a last item may fill it up to column 80).
bool fit_one_row(std::span<const TabbedItem> items) {
  std::size_t column = 1;
  for (const TabbedItem& item : items) {
    if (item.column != 0) {
      const TabMove tab = tab_move(static_cast<int>(column) - 1, item.column, kLastColumn);
      if (tab.ends_line) return false;
      column = static_cast<std::size_t>(tab.column_reached) + 1;
    }
    if (item.text.size() > static_cast<std::size_t>(kRowFull) - column) return false;
    column += item.text.size();
  }
  return true;
}

bool items_all_glyphs(std::span<const TabbedItem> items) {
  return std::all_of(items.begin(), items.end(),
                     [](const TabbedItem& item) { return all_glyphs(item.text); });
}

[[noreturn]] void fault_illegal_call(FaultLocation site) {
  throw Fault(fault_text::kIllegalFunctionCall, site);
}

}  // namespace

bool plain_line(std::span<const TabbedItem> items) {
  return fit_one_row(items) && items_all_glyphs(items);
}

TextScreen::TextScreen(CellGrid& grid, Display& display) : grid_(grid), display_(display) {}

void TextScreen::clear_screen() {
  blank_window_and_row_25();
  changed();
}

void TextScreen::set_colour(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    fault_illegal_call(screen_fault_site::kSetColour);
  }
  int attribute = (background % 8) * 16 + foreground % 16 + (foreground >= 16 ? 0x80 : 0);
  text_attribute_ = static_cast<std::uint8_t>(attribute);
  fill_attribute_ = text_attribute_;
}

void TextScreen::locate(int row, int column) {
  bool row_allowed = (row >= window_top_ && row <= window_bottom_) || row == kLastRow;
  if (!row_allowed || column < 1 || column > kLastColumn) {
    fault_illegal_call(screen_fault_site::kLocate);
  }
  row_ = row;
  column_ = column;
  changed();
}

void TextScreen::print_item(std::string_view text) {
  print_text(text);
  changed();
}

void TextScreen::end_print_line(std::string_view text) {
  print_item(text);
  new_line();
}

void TextScreen::new_line() {
  advance_line();
  changed();
}

void TextScreen::tab_to_column(int n) {
  tab_to(n);
  changed();
}

void TextScreen::print_line(std::span<const TabbedItem> items) {
  print_items(items);
  advance_line();
  changed();
}

void TextScreen::print_plain_line(std::span<const TabbedItem> items) {
  if (column_ == 1) {
    print_plain_items(items);
  } else {
    print_items(items);
  }
  advance_line();
  changed();
}

void TextScreen::draw_box(int top, int left, int bottom, int right, int style, int attribute) {
  zambro::draw_box(grid_, top, left, bottom, right, style, attribute);
  changed();
}

void TextScreen::restore_cells(const CellGrid& earlier, std::span<const CellPosition> cells) {
  for (const CellPosition& cell : cells) {
    if (CellGrid::contains(cell.row, cell.column)) {
      grid_.put(cell.row, cell.column, earlier.at(cell.row, cell.column));
    }
  }
  changed();
}

void TextScreen::set_print_window(int top, int bottom) {
  if (top < 1 || top > bottom || bottom > kLastRow) {
    fault_illegal_call(screen_fault_site::kSetPrintWindow);
  }
  window_top_ = top;
  window_bottom_ = bottom;
  row_ = top;
  column_ = 1;
  changed();
}

void TextScreen::beep() {
  display_.beep();
}

void TextScreen::put_character(std::uint8_t character) {
  write_glyph(character);
  changed();
}

void TextScreen::console_write(std::string_view text) {
  for (char byte : text) {
    switch (static_cast<std::uint8_t>(byte)) {
      case kCarriageReturn:
        column_ = 1;
        break;
      case kLineFeed:
        console_next_row();
        break;
      case kBell:
        display_.beep();
        break;
      case kBackspace:
        column_ = std::max(column_ - 1, 1);
        break;
      default:
        console_glyph(static_cast<std::uint8_t>(byte));
        break;
    }
  }
  changed();
}

void TextScreen::set_print_position(int row, int column) {
  row_ = row;
  column_ = column;
  changed();
}

void TextScreen::show_cursor(CursorShape shape) {
  cursor_.visible = true;
  cursor_.shape = shape;
  changed();
}

void TextScreen::hide_cursor() {
  cursor_.visible = false;
  changed();
}

void TextScreen::present() {
  place_cursor();
  display_.present(grid_, cursor_);
}

void TextScreen::changed() {
  if (change_depth_ > 0) return;
  place_cursor();
  display_.changed(grid_, cursor_);
}

void TextScreen::print_items(std::span<const TabbedItem> items) {
  for (const TabbedItem& item : items) {
    if (item.column != 0) tab_to(item.column);
    print_text(item.text);
  }
}

// On the one row from column 1, no item wraps or starts a new row and no tab goes back: the
// fit rule and the control characters of print_text have nothing to do, and every item lands
// inside the row.
void TextScreen::print_plain_items(std::span<const TabbedItem> items) {
  Cell* const cells = grid_.row_cells(row_).data();
  const std::uint8_t attribute = text_attribute_;
  std::size_t column = 0;  // the columns written
  for (const TabbedItem& item : items) {
    if (item.column != 0) {
      const auto target = static_cast<std::size_t>(
          tab_move(static_cast<int>(column), item.column, kLastColumn).column_reached);
      fill_cells(cells + column, target - column, Cell{' ', attribute});
      column = target;
    }
    put_characters(cells + column, item.text, attribute);
    column += item.text.size();
  }
  column_ = static_cast<int>(column) + 1;
}

void TextScreen::print_text(std::string_view text) {
  // A text that does not fit the rest of the row starts on a new row, unless the row is
  // still empty; then it wraps where it reaches column 80.
  if (column_ != 1 && text.size() > static_cast<std::size_t>(kRowFull - column_)) advance_line();
  while (!text.empty()) {
    const std::size_t glyphs = glyph_run_length(text);
    write_glyphs(text.substr(0, glyphs));
    text.remove_prefix(glyphs);
    if (text.empty()) break;
    print_character(static_cast<std::uint8_t>(text.front()));
    text.remove_prefix(1);
  }
}

// The screen's tab stops repeat every row.
void TextScreen::tab_to(int n) {
  const TabMove tab = tab_move(column_ - 1, n, kLastColumn);
  if (tab.ends_line) advance_line();
  write_blanks(tab.blanks);
}

// The cursor stands at the print position; a full row shows it in column 80.
void TextScreen::place_cursor() {
  cursor_.row = row_;
  cursor_.column = std::min(column_, kLastColumn);
}

void TextScreen::blank_window_and_row_25() {
  const Cell blank{' ', fill_attribute_};
  for (int row = window_top_; row <= window_bottom_; ++row) grid_.fill_row(row, blank);
  grid_.fill_row(kLastRow, blank);
  row_ = window_top_;
  column_ = 1;
}

void TextScreen::advance_line() {
  column_ = 1;
  // Row 25 lies below the window at start; a new line from there goes back into the window.
  if (row_ == kLastRow) row_ = window_bottom_;
  if (row_ == window_bottom_) {
    scroll_window();
  } else {
    ++row_;
  }
}

void TextScreen::scroll_window() {
  grid_.scroll_up(window_top_, window_bottom_, Cell{' ', fill_attribute_});
  ++scroll_count_;
}

void TextScreen::print_character(std::uint8_t character) {
  switch (character) {
    case kBell:
      display_.beep();
      break;
    case kTab:
      do {
        write_glyph(' ');
      } while ((column_ - 1) % 8 != 0);
      break;
    case kLineFeed:
    case kCarriageReturn:
      advance_line();
      break;
    case kHome:
      row_ = window_top_;
      column_ = 1;
      break;
    case kFormFeed:
      blank_window_and_row_25();
      break;
    case kCursorRight:
      move_right();
      break;
    case kCursorLeft:
      move_left();
      break;
    case kCursorUp:
      if (row_ > window_top_) --row_;
      break;
    case kCursorDown:
      if (row_ < window_bottom_) ++row_;
      break;
    default:
      write_glyph(character);
      break;
  }
}

void TextScreen::write_glyph(std::uint8_t character) {
  if (column_ == kRowFull) advance_line();
  grid_.put(row_, column_, Cell{character, text_attribute_});
  ++column_;
}

// The same as write_glyph for each character, a row's worth at a time.
void TextScreen::write_glyphs(std::string_view glyphs) {
  while (!glyphs.empty()) {
    if (column_ == kRowFull) advance_line();
    const std::size_t n = std::min(glyphs.size(), static_cast<std::size_t>(kRowFull - column_));
    grid_.put_text(row_, column_, glyphs.substr(0, n), text_attribute_);
    column_ += static_cast<int>(n);
    glyphs.remove_prefix(n);
  }
}

void TextScreen::write_blanks(int count) {
  while (count > 0) {
    if (column_ == kRowFull) advance_line();
    const int n = std::min(count, kRowFull - column_);
    grid_.fill(row_, column_, n, Cell{' ', text_attribute_});
    column_ += n;
    count -= n;
  }
}

// The cursor keys move without scrolling: at the window's last cell (or its first) they stay.
void TextScreen::move_right() {
  if (column_ < kLastColumn) {
    ++column_;
  } else if (row_ < window_bottom_) {
    ++row_;
    column_ = 1;
  }
}

void TextScreen::move_left() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > window_top_) {
    --row_;
    column_ = kLastColumn;
  }
}

void TextScreen::console_glyph(std::uint8_t character) {
  if (column_ == kRowFull) {
    console_next_row();
    column_ = 1;
  }
  grid_.put_character(row_, column_, character);
  // The console moves to the next row as soon as column 80 is written, as a teletype does.
  if (++column_ > kLastColumn) {
    console_next_row();
    column_ = 1;
  }
}

void TextScreen::console_next_row() {
  if (row_ < kLastRow) {
    ++row_;
    return;
  }
  grid_.scroll_up(1, kLastRow, Cell{' ', kConsoleFillAttribute});
  ++scroll_count_;
}

}  // namespace zambro
