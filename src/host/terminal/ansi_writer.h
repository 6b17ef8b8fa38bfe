// The program's own writer of ANSI (ECMA-48 / xterm) sequences. It appends to one reused buffer
// and keeps what it knows of the terminal's cursor position and pen, so that a move or an SGR
// is sent only when the terminal is not already there. Cell characters go out as their CP437
// glyphs in UTF-8, never as control characters.
//
// PC colour numbers differ from ANSI ones: the PC counts blue, green, red as bits 0, 1, 2 and
// ANSI counts red, green, blue, so red and blue swap (PC 1 blue is ANSI 4, PC 6 brown is ANSI 3).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zambro {

// ANSI colour 0-7 of a PC colour 0-7.
// REQUIRES: 0 <= pc_colour <= 7
int ansi_colour(int pc_colour);

// Appends the complete SGR of an attribute, starting with a reset:
// ESC[0;<fg>;<bg>m, with ;5 before the m when bit 7 (blink) is set.
void append_sgr(std::string& out, std::uint8_t attribute);

// Appends the SGR that changes the pen from one attribute to another, naming only what
// differs (blink on 5, off 25). Appends nothing when both are equal.
void append_sgr_change(std::string& out, std::uint8_t from, std::uint8_t to);

class AnsiWriter {
 public:
  static constexpr int kLastColumn = 80;

  std::string& buffer() { return out_; }
  // Empties the buffer; the tracked terminal state stays.
  void clear_buffer() { out_.clear(); }
  // The terminal's cursor and pen are no longer known: the next move and SGR go out in full.
  void forget_state();

  // Moves the cursor to (row, column), counted from 1; nothing when it is already there.
  void move_to(int row, int column);
  // Sets the pen to an attribute; nothing when it already has it.
  void set_attribute(std::uint8_t attribute);
  // Writes one cell's character at the cursor and advances it. After the last column the
  // terminal's position is left unknown (its pending-wrap state differs between terminals).
  void put_glyph(std::uint8_t character);
  // Appends bytes that neither move the cursor nor change the pen.
  void append(std::string_view bytes) { out_ += bytes; }
  // Appends bytes after which the cursor and the pen are unknown.
  void append_unknown(std::string_view bytes);
  // Appends bytes that leave the cursor at (row, column) and the pen unknown.
  void append_leaving_cursor_at(std::string_view bytes, int row, int column);

 private:
  std::string out_;
  int row_ = 0;  // 0: unknown
  int column_ = 0;
  std::optional<std::uint8_t> pen_;
};

}  // namespace zambro
