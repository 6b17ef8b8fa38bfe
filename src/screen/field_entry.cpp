/*
 * Repeats prompt, edit and parse until a line is one string item, or echoes a given value without
 * parsing it. One FieldEntry lives through all the rounds, so the cells of refused lines stay
 * recorded.
 */
#include "screen/field_entry.h"

#include "screen/line_editor.h"
#include "screen/string_item.h"

namespace zambro {

FieldEntry enter_field(TextScreen& screen, KeySource& keys, std::string_view prompt) {
  FieldEntry entry;
  for (;;) {
    screen.print_item(prompt);
    const std::string line = edit_line(screen, keys, &entry.typed_cells);
    screen.new_line();
    if (std::optional<std::string> value = parse_string_item(line)) {
      entry.value = *std::move(value);
      // This comes after new_line, because that call may scroll the typed cells once more.
      entry.typed_cells.follow_scrolls(screen);
      return entry;
    }
    keys.line_refused(refusal_of(line));
    screen.new_line();
    screen.print_item("Redo from start");
    screen.new_line();
  }
}

FieldEntry enter_as_typed(TextScreen& screen, std::string_view prompt, std::string_view value) {
  FieldEntry entry;
  screen.print_item(prompt);
  echo_as_entered(screen, value, &entry.typed_cells);
  screen.new_line();
  entry.value = value;
  entry.typed_cells.follow_scrolls(screen);
  return entry;
}

}  // namespace zambro
