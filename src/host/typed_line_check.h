// The check of what an unattended input types into the fields, line by line. A person at the
// terminal hears the field's beep and sees what it took; a script does neither. So a line from
// a pipe or a file that holds a character the field cannot take (one that code page 437 lacks,
// or a byte of malformed UTF-8), or that is longer than the field's 255 characters (a Tab
// counting as the blanks it types), ends the
// run with InputRefused naming the line and what could not be typed, before anything is
// opened. Other keys without a function beep and are passed over, as at the terminal. A line
// that a field refuses and asks for again ("Redo from start") is named in a note, with what to
// type instead, since nobody reads that screen while the script types on. Lines count from 1,
// each Enter (CR, LF or CR LF) ending one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "screen/key.h"
#include "screen/string_item.h"

namespace zambro {

class TypedLineCheck {
 public:
  // Follows `key`, the next key read for a field. `unmappable` says what a kUnmappable was.
  // Throws InputRefused when the key cannot be typed.
  void take(Key key, std::string_view unmappable);
  // The note on the line last entered, which the field refused: "input line 2 refused: put a
  // path with a comma in double quotes".
  std::string refusal_note(ItemRefusal why) const;

 private:
  void add_characters(std::size_t count);
  [[noreturn]] void refuse(std::string_view what) const;

  long line_ = 1;               // the line being typed
  long entered_line_ = 0;       // the line last ended by Enter or by the end of the input
  std::size_t characters_ = 0;  // of the line so far
};

}  // namespace zambro
