// The entry line is what the operator is typing into a field: a text of up to 255 CP437
// characters, a cursor index from 0 to the length of the text (the length standing for the
// place just past the last character) and the insert mode, off at the start of every entry.
//
// It knows what each key does to the text and nothing of the screen. Each key answers what the
// line editor has to do about it: echo the text from some index on, beep, or end the entry.
// A change that would make the text longer than 255 characters is refused whole with one beep.
#pragma once

#include <cstddef>
#include <string>

#include "screen/key.h"

namespace zambro {

enum class EntryStep {
  kEditing,  // go on reading keys
  kEnter,    // the entry is complete; the cursor stands at the end of the text
  kBreak,    // the operator broke off the run; the cursor stands at the end of the text
};

struct KeyEffect {
  static constexpr std::size_t kUnchanged = std::string::npos;

  EntryStep step = EntryStep::kEditing;
  // The first index whose character may differ from before the key (the text may also have
  // become shorter); kUnchanged when the text is as it was.
  std::size_t changed_from = kUnchanged;
  bool beep = false;
};

class EntryLine {
 public:
  static constexpr std::size_t kMaxLength = 255;

  KeyEffect apply(Key key);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool insert_mode() const { return insert_mode_; }

 private:
  KeyEffect type(char character) { return type_run(character, 1); }
  KeyEffect type_run(char character, std::size_t count);
  KeyEffect backspace();
  KeyEffect erase(std::size_t index);
  KeyEffect move_to(std::size_t index);
  KeyEffect cut_from(std::size_t index);
  std::size_t start_of_word_before() const;
  std::size_t start_of_next_word() const;

  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_mode_ = false;
};

}  // namespace zambro
