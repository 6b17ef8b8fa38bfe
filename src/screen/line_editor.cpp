#include "screen/line_editor.h"

#include <algorithm>

#include "screen/broken.h"
#include "screen/entry_line.h"
#include "screen/input_ended.h"

namespace zambro {
namespace {

constexpr int kColumns = CellGrid::kColumns;

// The field's cells on the screen. The field keeps its start as a cell position and follows
// the scrolls of the screen, which move the start up with the text.
class Field {
 public:
  explicit Field(TextScreen& screen)
      : screen_(screen),
        start_row_(screen.print_row()),
        start_column_(screen.print_column()),
        scrolls_seen_(screen.scroll_count()) {}

  // Writes the text from index `from` on, then blanks the cells of the characters that are
  // gone, up to `old_length`.
  void rewrite(std::string_view text, std::size_t from, std::size_t old_length) {
    reach_ = std::max({reach_, text.size(), old_length});
    from = std::max(from, first_visible_index());
    if (from >= std::max(text.size(), old_length)) return;
    move_to(from);
    for (std::size_t i = from; i < text.size(); ++i) {
      screen_.put_character(static_cast<std::uint8_t>(text[i]));
    }
    for (std::size_t i = std::max(from, text.size()); i < old_length; ++i) {
      screen_.put_character(' ');
    }
    follow_scrolls();
  }

  // Puts the print position, which the cursor shows, on the cell of `index`.
  void move_to(std::size_t index) {
    CellPosition cell = cell_of(index);
    // Just past a character in column 80 of the window's bottom row the cell lies below the
    // window: a new line from that row scrolls it in, as typing on would.
    while (cell.row > screen_.window_bottom()) {
      screen_.set_print_position(screen_.window_bottom(), kColumns + 1);
      screen_.new_line();
      follow_scrolls();
      cell = cell_of(index);
    }
    // A field longer than the window has lost its first cells over the top; the cursor then
    // waits at the window's first cell.
    if (cell.row < screen_.window_top()) cell = {screen_.window_top(), 1};
    screen_.set_print_position(cell.row, cell.column);
  }

  // Adds every cell the text has reached so far that is still on the screen.
  void note_cells(TypedCells& typed) const {
    for (std::size_t i = first_visible_index(); i < reach_; ++i) {
      const CellPosition cell = cell_of(i);
      if (cell.row > screen_.window_bottom()) break;
      typed.add(screen_, cell);
    }
  }

 private:
  CellPosition cell_of(std::size_t index) const {
    // start_column_ may be 81, the state of a full row: index 0 then lies on the next row.
    const long offset = start_column_ - 1 + static_cast<long>(index);
    return {start_row_ + static_cast<int>(offset / kColumns),
            static_cast<int>(offset % kColumns) + 1};
  }

  std::size_t first_visible_index() const {
    const int top = screen_.window_top();
    if (start_row_ >= top) return 0;
    return static_cast<std::size_t>((top - start_row_) * kColumns - (start_column_ - 1));
  }

  void follow_scrolls() {
    start_row_ -= static_cast<int>(screen_.scroll_count() - scrolls_seen_);
    scrolls_seen_ = screen_.scroll_count();
  }

  TextScreen& screen_;
  int start_row_;
  int start_column_;
  long scrolls_seen_;
  std::size_t reach_ = 0;  // the characters' cells written so far
};

class LineEditor {
 public:
  LineEditor(TextScreen& screen, KeySource& keys, TypedCells* typed)
      : screen_(screen), keys_(keys), field_(screen), typed_(typed) {}

  std::string run() {
    // The cursor starts on the field's first cell, also when the print position is at the end
    // of a full row and that cell is the first of the next one.
    field_.move_to(0);
    bool had_key = false;
    for (;;) {
      Key key = next_key();
      if (key.kind == KeyKind::kEndOfInput) {
        if (!had_key) {
          screen_.hide_cursor();
          throw InputEnded{};
        }
        // What came before the end of a piped input is the line, as if Enter ended it.
        key = Key{KeyKind::kEnter};
      }
      had_key = true;
      const std::size_t cursor_before = line_.cursor();
      const std::size_t length_before = line_.text().size();
      const KeyEffect effect = line_.apply(key);
      if (beeps(key, effect)) screen_.beep();
      if (effect.changed_from != KeyEffect::kUnchanged) {
        field_.rewrite(line_.text(), effect.changed_from, length_before);
      }
      switch (effect.step) {
        case EntryStep::kEditing:
          field_.move_to(line_.cursor());
          break;
        case EntryStep::kEnter:
          field_.move_to(cursor_before);
          screen_.hide_cursor();
          if (typed_ != nullptr) field_.note_cells(*typed_);
          return line_.text();
        case EntryStep::kBreak:
          break_off();
      }
    }
  }

 private:
  Key next_key() {
    screen_.show_cursor(line_.insert_mode() ? CursorShape::kBlock : CursorShape::kUnderline);
    // The host may block in read_key, so everything must be on the screen before it.
    screen_.present();
    return keys_.read_key();
  }

  // A key that the line refuses beeps, but a paste beeps once however many of its keys are
  // refused: a paste of 100 KB into a full field would otherwise beep for minutes.
  bool beeps(const Key& key, const KeyEffect& effect) {
    if (key.origin == KeyOrigin::kTyped) return effect.beep;
    if (key.origin == KeyOrigin::kPasteStart) paste_beeped_ = false;
    if (!effect.beep || paste_beeped_) return false;
    paste_beeped_ = true;
    return true;
  }

  [[noreturn]] void break_off() {
    field_.move_to(line_.cursor());
    keys_.discard_typeahead();
    screen_.console_write("*Break*");
    screen_.hide_cursor();
    throw Broken{};
  }

  TextScreen& screen_;
  KeySource& keys_;
  Field field_;
  EntryLine line_;
  TypedCells* typed_;
  bool paste_beeped_ = false;  // the current paste has had its beep
};

}  // namespace

std::string edit_line(TextScreen& screen, KeySource& keys, TypedCells* typed) {
  LineEditor editor(screen, keys, typed);
  return editor.run();
}

void echo_as_entered(TextScreen& screen, std::string_view text, TypedCells* typed) {
  Field field(screen);
  field.move_to(0);
  field.rewrite(text, 0, 0);
  field.move_to(text.size());
  screen.hide_cursor();
  if (typed != nullptr) field.note_cells(*typed);
}

}  // namespace zambro
