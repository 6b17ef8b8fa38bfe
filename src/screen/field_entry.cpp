#include "screen/field_entry.h"

#include "screen/line_editor.h"
#include "screen/string_item.h"

namespace zambro {

std::string read_field(TextScreen& screen, KeySource& keys, std::string_view prompt) {
  for (;;) {
    screen.print_item(prompt);
    const std::string line = edit_line(screen, keys);
    screen.new_line();
    if (std::optional<std::string> value = parse_string_item(line)) return *std::move(value);
    keys.line_refused(refusal_of(line));
    screen.new_line();
    screen.print_item("Redo from start");
    screen.new_line();
  }
}

}  // namespace zambro
