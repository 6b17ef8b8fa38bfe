/*
 * Turns PC text attributes, cursor moves and CP437 characters into escape sequences appended to
 * one string. The free functions build colour sequences from attribute bytes; the writer picks the
 * full or the differential form by whether its pen is known. Position and pen are updated as bytes
 * are appended, so they describe the terminal once the buffer has been sent in order.
 */
#include "host/terminal/ansi_writer.h"

#include <array>
#include <charconv>
#include <cstddef>

#include "text/cp437.h"

namespace zambro {
namespace {

constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// Bit 3 selects the bright range: 0x1E has foreground 14, giving 90 + ansi_colour(6) = 93.
int foreground_code(std::uint8_t attribute) {
  const int pc = attribute & 0x0F;
  return pc < 8 ? 30 + ansi_colour(pc) : 90 + ansi_colour(pc - 8);
}
int background_code(std::uint8_t attribute) {
  return 40 + ansi_colour((attribute >> 4) & 0x07);
}
bool blinks(std::uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

void append_number(std::string& out, int n) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

// Joins SGR parameters with ';' after an opening "ESC[".
class SgrBuilder {
 public:
  explicit SgrBuilder(std::string& out) : out_(out) {}
  void add(int parameter) {
    out_ += empty_ ? "\x1b[" : ";";
    empty_ = false;
    append_number(out_, parameter);
  }
  void close() {
    if (!empty_) out_ += 'm';
  }

 private:
  std::string& out_;
  bool empty_ = true;
};

}  // namespace

int ansi_colour(int pc_colour) {
  return kAnsiOfPc[static_cast<std::size_t>(pc_colour)];
}

void append_sgr(std::string& out, std::uint8_t attribute) {
  SgrBuilder sgr(out);
  sgr.add(0);
  sgr.add(foreground_code(attribute));
  sgr.add(background_code(attribute));
  if (blinks(attribute)) sgr.add(5);
  sgr.close();
}

void append_sgr_change(std::string& out, std::uint8_t from, std::uint8_t to) {
  SgrBuilder sgr(out);
  if ((from & 0x0F) != (to & 0x0F)) sgr.add(foreground_code(to));
  if ((from & 0x70) != (to & 0x70)) sgr.add(background_code(to));
  if (blinks(from) != blinks(to)) sgr.add(blinks(to) ? 5 : 25);
  sgr.close();
}

void AnsiWriter::forget_state() {
  row_ = 0;
  column_ = 0;
  pen_.reset();
}

void AnsiWriter::move_to(int row, int column) {
  if (row == row_ && column == column_) return;
  out_ += "\x1b[";
  append_number(out_, row);
  out_ += ';';
  append_number(out_, column);
  out_ += 'H';
  row_ = row;
  column_ = column;
}

void AnsiWriter::set_attribute(std::uint8_t attribute) {
  if (!pen_) {
    append_sgr(out_, attribute);
  } else {
    append_sgr_change(out_, *pen_, attribute);
  }
  pen_ = attribute;
}

void AnsiWriter::put_glyph(std::uint8_t character) {
  out_ += cp437::utf8_glyph(character);
  // With an unknown position there is nothing to advance; counting from 0 would invent a column.
  if (column_ == 0) return;
  if (++column_ > kLastColumn) {
    row_ = 0;
    column_ = 0;
  }
}

void AnsiWriter::append_unknown(std::string_view bytes) {
  out_ += bytes;
  forget_state();
}

// The position is set after append_unknown(), which clears it along with the pen.
void AnsiWriter::append_leaving_cursor_at(std::string_view bytes, int row, int column) {
  append_unknown(bytes);
  row_ = row;
  column_ = column;
}

}  // namespace zambro
