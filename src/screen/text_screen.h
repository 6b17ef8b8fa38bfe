// The text screen: positioned coloured text on the 80 x 25 cell grid, with a print position
// that advances as characters are written, one current colour, and a print window of whole rows
// that scrolls when printing runs off its bottom row. Row 25 lies outside the window at start.
//
// Arguments out of range are faults ("Illegal function call"); the operation then changes
// nothing. Writing itself never fails: text wraps at column 80 and scrolls the window.
//
// The grid is always what the screen shows: every call writes its cells before it returns, and
// the display learns of the change once per call. What the display does about it (draw a frame
// now or later, or nothing until the end) is its own affair. A line of plain glyphs that fits
// its row, the report's usual row, costs its own cells and the window's scroll, which moves the
// rows' places rather than their cells (cell_grid.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "screen/cell_grid.h"
#include "screen/display.h"
#include "text/column_rules.h"

namespace zambro {

// Whether the items make a plain line: no character in them has a control effect, and printed
// from column 1 by the rules of tab_to_column and print_item they stay on that one row (a last
// item may fill it up to column 80).
bool plain_line(std::span<const TabbedItem> items);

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
  // print_line(items) for items known to be a plain line (plain_line), so that whoever knows it
  // beforehand (a row built from pieces looked at once) spares the screen looking again: from
  // column 1 each item is a tab's blanks and a run of glyphs on the one row.
  // REQUIRES: plain_line(items)
  void print_plain_line(std::span<const TabbedItem> items);
  // Draws a framed box (box.h) as one change; the print position and the colours stay.
  void draw_box(int top, int left, int bottom, int right, int style, int attribute);
  // Puts back the cells at `cells` as `earlier` holds them, as one change: given a copy of
  // grid() taken before a field entry, the cells that its typing wrote show what stood there.
  // Places off the grid are left alone.
  void restore_cells(const CellGrid& earlier, std::span<const CellPosition> cells);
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
  const CellGrid& grid() const { return grid_; }

 private:
  // The display learns of a change once per operation, not once per character.
  void changed();
  void print_items(std::span<const TabbedItem> items);
  // REQUIRES: plain_line(items); the print position at column 1.
  void print_plain_items(std::span<const TabbedItem> items);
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
