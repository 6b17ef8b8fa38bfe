// The text screen: positioned coloured text on the 80 x 25 cell grid, with a print position
// that advances as characters are written, one current colour, and a print window of whole rows
// that scrolls when printing runs off its bottom row. Row 25 lies outside the window at start.
//
// Arguments out of range are faults ("Illegal function call"); the operation then changes
// nothing. Writing itself never fails: text wraps at column 80 and scrolls the window.
//
// Held lines: when the display will not read the grid on the change (reads_grid_on_change),
// a print_line() at column 1 of the window's bottom row whose items hold no control characters
// and fit that row only scrolls the window: the screen then keeps the line (held_lines.h)
// instead of drawing it, and draws the lines still visible when anything else is asked of it.
// The print position, the cursor and the scroll count are always exact; the grid is exact
// whenever it is read through grid(), given to the display in present() or in a change that
// it said it would read, and before every other call. Meanwhile the grid is the one that stood
// before the held lines were printed, with the print position and cursor it had then (both stay at
// the window's bottom row, column 1), so a display reading it anyway sees an earlier screen, never
// a wrong one. Whoever reads the grid object directly calls draw_held_lines() first.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "screen/cell_grid.h"
#include "screen/display.h"
#include "screen/held_lines.h"

namespace zambro {

// Whether print_line would hold the items wherever holding is possible: no character in them
// has a control effect, and printed from column 1 by the rules of tab_to_column and print_item
// they stay on that one row (a last item may fill it up to column 80).
bool holdable_line(std::span<const TabbedItem> items);

class TextScreen {
 public:
  TextScreen(CellGrid& grid, Display& display);

  // Blanks the window rows and row 25 in the fill attribute; print position to the window top.
  void clear_screen();
  // foreground 0-31 (16-31 blink), background 0-15; sets the text and the fill attribute.
  void set_colour(int foreground, int background);
  // column 1-80; row inside the window or 25.
  void locate(int row, int column);
  // Writes text at the print position with the fit rule and the control-character effects.
  void print_item(std::string_view text);
  // print_item(text), then new_line().
  void end_print_line(std::string_view text);
  void new_line();
  // Brings the print position to column n of this row, or of the next one, writing blanks.
  void tab_to_column(int n);
  // As one change: for each item tab_to_column(column) when its column is not 0, then
  // print_item(text); then new_line(). REQUIRES: every column >= 0.
  void print_line(std::span<const TabbedItem> items);
  // print_line(items) for items known to be holdable (holdable_line) whose texts last, so that
  // whoever knows it beforehand (a row built from pieces looked at once) spares the screen
  // looking again, and a line held is not copied but viewed where it is.
  // REQUIRES: holdable_line(items); the texts stay as they are until draw_held_lines() (or any
  // other call, which draws the held lines first).
  void print_holdable_line(std::span<const TabbedItem> items);
  // Draws the lines held back into the grid; every other call does this first.
  void draw_held_lines() {
    if (!held_.empty()) draw_held_lines_now();
  }
  // 1 <= top <= bottom <= 25; print position to (top, 1); nothing is blanked.
  void set_print_window(int top, int bottom);
  void beep();

  // Writes one character as its glyph (no control effects): new line first at print column 81,
  // then the character in the text attribute, then the print column moves on.
  void put_character(std::uint8_t character);

  // The operating system's console output, used for the fault line, "*Break*" and the key wait:
  // CR to column 1, LF one row down, BEL beeps, BS one column left (not past column 1), other
  // bytes written as glyphs keeping the attribute of their cell. After column 80 it goes on at
  // column 1 of the next row at once, as a teletype does; a print column of 81 wraps first. It
  // ignores the print window and scrolls the whole screen past row 25, the new row in 07h.
  // The print position follows it.
  void console_write(std::string_view text);

  // Moves the print position without the window check; used by the line editor to echo into
  // its field. REQUIRES: 1 <= row <= 25, 1 <= column <= 81.
  void set_print_position(int row, int column);

  // Runs `steps`, calls on this screen, as one change: the display hears of it once, at the
  // end, so that a frame never shows it half done and a long run of small steps costs one
  // display check instead of one per step. present() inside still draws at once.
  template <typename Steps>
  void as_one_change(Steps steps);

  void show_cursor(CursorShape shape);
  void hide_cursor();
  // Draws all that is pending; before a key wait and at the end of the run.
  void present();
  // Lets the display act on what happened outside while the screen did not change (see
  // Display::look_for_events); may throw to end the run.
  void look_for_events() { display_.look_for_events(); }

  int print_row() const { return row_; }
  int print_column() const { return column_; }
  int window_top() const { return window_top_; }
  int window_bottom() const { return window_bottom_; }
  std::uint8_t text_attribute() const { return text_attribute_; }
  // Counts every scroll of the window or of the whole screen, so that a caller that keeps cell
  // positions (the line editor) can follow its text when it moves up.
  long scroll_count() const { return scroll_count_; }
  // The grid with every held line drawn.
  const CellGrid& grid() {
    draw_held_lines();
    return grid_;
  }

 private:
  // The display learns of a change once per operation, not once per character.
  void changed();
  // A line that the screen may keep instead of drawing it, if it also holds no control
  // character: see the held lines above.
  bool may_hold(std::span<const TabbedItem> items) const;
  // Whether a holdable line printed now would be held.
  bool at_holding_place(std::size_t item_count) const;
  void hold_staged_line();
  void draw_line(std::span<const TabbedItem> items);
  void draw_held_lines_now();
  void print_items(std::span<const TabbedItem> items);
  void print_text(std::string_view text);
  void tab_to(int n);
  void place_cursor();
  void blank_window_and_row_25();
  void advance_line();
  void scroll_window();
  void print_character(std::uint8_t character);
  void write_glyph(std::uint8_t character);
  void write_glyphs(std::string_view glyphs);
  void write_blanks(int count);
  void move_right();
  void move_left();
  void console_glyph(std::uint8_t character);
  void console_next_row();

  CellGrid& grid_;
  Display& display_;
  int row_ = 1;
  int column_ = 1;
  int window_top_ = 1;
  int window_bottom_ = 24;
  std::uint8_t text_attribute_ = 0x07;
  std::uint8_t fill_attribute_ = 0x07;
  long scroll_count_ = 0;
  Cursor cursor_;
  int change_depth_ = 0;  // as_one_change() calls under way
  HeldLines held_;
};

template <typename Steps>
void TextScreen::as_one_change(Steps steps) {
  ++change_depth_;
  try {
    steps();
  } catch (...) {
    --change_depth_;
    throw;
  }
  --change_depth_;
  changed();
}

}  // namespace zambro
