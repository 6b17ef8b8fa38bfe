/*
 * Feeds bytes to libvterm, which keeps the cell grid between calls, and reads that grid back cell
 * by cell as UTF-8 text.
 */
#include "bench/emulated_screen.h"

#include <vterm.h>

#include <cstdint>

#include "text/utf8_append.h"

EmulatedScreen::EmulatedScreen(int rows, int columns)
    : vterm_(vterm_new(rows, columns)), columns_(columns) {
  vterm_set_utf8(vterm_, 1);
  // The screen layer must exist before the first input, or libvterm would record no cells for it.
  vterm_screen_reset(vterm_obtain_screen(vterm_), 1);
}

EmulatedScreen::~EmulatedScreen() {
  vterm_free(vterm_);
}

void EmulatedScreen::take(const char* bytes, std::size_t count) {
  vterm_input_write(vterm_, bytes, count);
}

std::vector<std::string> EmulatedScreen::rows(int rows) const {
  VTermScreen* screen = vterm_obtain_screen(vterm_);
  std::vector<std::string> lines;
  for (int row = 0; row < rows; ++row) {
    std::string line;
    for (int column = 0; column < columns_; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      zambro::append_utf8_code_point(line, cell.chars[0] == 0 ? U' ' : cell.chars[0]);
    }
    // For an all-blank row the search gives npos, and npos + 1 wraps to 0, so the line becomes
    // empty.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}
