// The line editor over any keys, on a field anywhere in any print window, and the entry line
// that it keeps, driven with the same keys.
//
// The entry line: its text never exceeds 255 characters, its cursor stays within [0, length],
// a key that reports no change leaves the text as it was, and one that reports a change from an
// index keeps the text before that index.
//
// The editor: whenever it tells the display of a change, the screen equals the screen it began
// with, scrolled within the window as often as the screen has scrolled since, except in the
// 255 cells of the field (which move up with each scroll), and those hold the text colour; the
// print position stays inside the window. The text it returns is the entry line's text, shown in
// the field's visible cells, with blanks where longer text was wiped, and the print position
// stands on the cell of the cursor before Enter. A break writes "*Break*" as the console does,
// at the print position, and changes nothing else. It beeps once for each refused key typed on
// its own and once for each paste that has a refused key, however many.
//
// Input: window top and bottom, the field's row and column, the colour, then the keys.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "screen/broken.h"
#include "screen/cell_grid.h"
#include "screen/entry_line.h"
#include "screen/input_ended.h"
#include "screen/line_editor.h"
#include "screen/text_screen.h"
#include "testing/recording_display.h"
#include "testing/scripted_keys.h"

namespace {

using namespace zambro;

constexpr int kRows = CellGrid::kRows;
constexpr int kColumns = CellGrid::kColumns;
constexpr long kFieldCells = EntryLine::kMaxLength;
constexpr std::size_t kMostKeys = 512;
constexpr int kKeyKinds = static_cast<int>(KeyKind::kEndOfInput) + 1;

// ---- The keys ------------------------------------------------------------------------------

std::vector<Key> decode_keys(FuzzInput& input) {
  std::vector<Key> script;
  while (!input.empty() && script.size() < kMostKeys) {
    const std::uint8_t byte = input.byte();
    const int selector = byte % 32;
    // Selectors past the last kind are typed characters, the key that matters most.
    const auto kind = static_cast<KeyKind>(selector < kKeyKinds ? selector : 0);
    const bool has_character =
        kind == KeyKind::kCharacter || kind == KeyKind::kFunction || kind == KeyKind::kAlt;
    // The high bits: typed on its own most of the time, else the start or the rest of a paste.
    const int origin = byte >> 5;
    script.push_back({kind, has_character ? input.byte() : std::uint8_t{0},
                      origin < 5   ? KeyOrigin::kTyped
                      : origin < 6 ? KeyOrigin::kPasteStart
                                   : KeyOrigin::kPaste});
  }
  return script;
}

KeyEffect apply_checked(EntryLine& line, Key key) {
  const std::string before = line.text();
  const KeyEffect effect = line.apply(key);
  const std::string& after = line.text();
  FUZZ_CHECK(after.size() <= EntryLine::kMaxLength);
  FUZZ_CHECK(line.cursor() <= after.size());
  if (effect.changed_from == KeyEffect::kUnchanged) {
    FUZZ_CHECK(after == before);
  } else {
    FUZZ_CHECK(after.compare(0, effect.changed_from, before, 0, effect.changed_from) == 0);
  }
  if (effect.step != EntryStep::kEditing) FUZZ_CHECK(line.cursor() == after.size());
  return effect;
}

// Every key through one entry line, past the end of an entry too, for the invariants alone.
void check_entry_line(const std::vector<Key>& script) {
  EntryLine line;
  for (const Key key : script) apply_checked(line, key);
}

// What the editor must make of the keys, as the entry line alone gives it.
struct Outcome {
  enum class End { kEntered, kBroken, kInputEnded } end = End::kInputEnded;
  std::string text;
  std::size_t cursor_before_enter = 0;
  std::size_t longest = 0;  // the most characters the field ever held
  // Each refused key typed on its own, and each paste (from its first key to the next paste's)
  // with any refused key, once.
  int beeps = 0;
};

Outcome expected_outcome(const std::vector<Key>& script) {
  EntryLine line;
  Outcome outcome;
  bool paste_refused = false;
  for (std::size_t i = 0; i <= script.size(); ++i) {
    Key key = i < script.size() ? script[i] : Key{KeyKind::kEndOfInput};
    if (key.kind == KeyKind::kEndOfInput) {
      if (i == 0) return outcome;
      key = Key{KeyKind::kEnter};
    }
    outcome.cursor_before_enter = line.cursor();
    const KeyEffect effect = apply_checked(line, key);
    const EntryStep step = effect.step;
    if (key.origin == KeyOrigin::kPasteStart) paste_refused = false;
    if (effect.beep && (key.origin == KeyOrigin::kTyped || !paste_refused)) ++outcome.beeps;
    if (key.origin != KeyOrigin::kTyped) paste_refused = paste_refused || effect.beep;
    outcome.longest = std::max(outcome.longest, line.text().size());
    if (step == EntryStep::kEditing) continue;
    outcome.end = step == EntryStep::kEnter ? Outcome::End::kEntered : Outcome::End::kBroken;
    outcome.text = line.text();
    return outcome;
  }
  return outcome;
}

// ---- The screen ----------------------------------------------------------------------------

struct Snapshot {
  CellGrid grid;
  int row = 1;
  int column = 1;
  long scrolls = 0;
};

Snapshot snapshot(TextScreen& screen) {
  return {screen.grid(), screen.print_row(), screen.print_column(), screen.scroll_count()};
}

bool same_cells(const CellGrid& a, const CellGrid& b) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (a.at(row, column) != b.at(row, column)) return false;
    }
  }
  return true;
}

long linear(int row, int column) {
  return (row - 1L) * kColumns + (column - 1);
}

// The grid with rows top to bottom moved up `count` times, the rows coming in blank.
CellGrid scrolled(const CellGrid& grid, int top, int bottom, long count, Cell blank) {
  CellGrid result = grid;
  for (int row = top; row <= bottom; ++row) {
    const long source = row + count;
    for (int column = 1; column <= kColumns; ++column) {
      result.put(row, column, source <= bottom ? grid.at(static_cast<int>(source), column) : blank);
    }
  }
  return result;
}

// What console output of `text` (all glyphs) does from a print position: each character keeps
// its cell's attribute, the row ends after column 80, and past row 25 the whole screen scrolls.
CellGrid console_written(Snapshot at, std::string_view text) {
  CellGrid& grid = at.grid;
  auto next_row = [&] {
    if (at.row < kRows) {
      ++at.row;
    } else {
      grid = scrolled(grid, 1, kRows, 1, Cell{' ', 0x07});
    }
    at.column = 1;
  };
  for (const char c : text) {
    if (at.column > kColumns) next_row();
    grid.put_character(at.row, at.column, static_cast<std::uint8_t>(c));
    if (++at.column > kColumns) next_row();
  }
  return grid;
}

// The field on the screen and what the editor may do to it.
class FieldCheck {
 public:
  explicit FieldCheck(TextScreen& screen)
      : before_(snapshot(screen)),
        top_(screen.window_top()),
        bottom_(screen.window_bottom()),
        attribute_(screen.text_attribute()) {}

  // The first cell of the field once the screen has scrolled to `scrolls`.
  long field_start(long scrolls) const {
    return linear(before_.row, before_.column) - (scrolls - before_.scrolls) * kColumns;
  }

  void check(const Snapshot& now) const {
    FUZZ_CHECK(now.row >= top_ && now.row <= bottom_);
    FUZZ_CHECK(now.column >= 1 && now.column <= kColumns + 1);
    const CellGrid& model = model_at(now.scrolls);
    const long start = field_start(now.scrolls);
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const Cell& cell = now.grid.at(row, column);
        if (cell == model.at(row, column)) continue;
        const long cell_index = linear(row, column) - start;
        FUZZ_CHECK(row >= top_ && row <= bottom_);
        FUZZ_CHECK(cell_index >= 0 && cell_index < kFieldCells);
        FUZZ_CHECK(cell.attribute == attribute_);
      }
    }
  }

  // The field's visible cells show the text, then blanks where longer text stood.
  void check_shows(const Snapshot& now, const Outcome& outcome) const {
    const long start = field_start(now.scrolls);
    for (std::size_t i = 0; i < outcome.longest; ++i) {
      const long cell = start + static_cast<long>(i);
      if (cell < linear(top_, 1)) continue;  // scrolled away over the window's top
      const int row = static_cast<int>(cell / kColumns) + 1;
      const Cell expected{
          i < outcome.text.size() ? static_cast<std::uint8_t>(outcome.text[i]) : std::uint8_t{' '},
          attribute_};
      FUZZ_CHECK(now.grid.at(row, static_cast<int>(cell % kColumns) + 1) == expected);
    }
    long cursor = start + static_cast<long>(outcome.cursor_before_enter);
    if (cursor < linear(top_, 1)) cursor = linear(top_, 1);
    FUZZ_CHECK(linear(now.row, now.column) == cursor);
  }

 private:
  // The starting screen scrolled as the screen has been; kept, since scrolls are rare and the
  // check runs at every change.
  const CellGrid& model_at(long scrolls) const {
    if (scrolls != model_scrolls_) {
      model_ =
          scrolled(before_.grid, top_, bottom_, scrolls - before_.scrolls, Cell{' ', attribute_});
      model_scrolls_ = scrolls;
    }
    return model_;
  }

  Snapshot before_;
  int top_;
  int bottom_;
  std::uint8_t attribute_;
  mutable CellGrid model_;
  mutable long model_scrolls_ = -1;
};

// Checks the screen at every change the editor makes; after the break key has been read it
// keeps the screens instead, for the break's own check.
class CheckingDisplay : public RecordingDisplay {
 public:
  void watch(TextScreen& screen, const FieldCheck& field, const ScriptedKeys& keys,
             const std::vector<Key>& script) {
    screen_ = &screen;
    field_ = &field;
    keys_ = &keys;
    script_ = &script;
  }

  void changed(const CellGrid& grid, const Cursor& cursor) override {
    RecordingDisplay::changed(grid, cursor);
    if (screen_ == nullptr) return;
    const Snapshot now = snapshot(*screen_);
    if (break_read()) {
      after_break_.push_back(now);
    } else {
      field_->check(now);
      last_before_break_ = now;
    }
  }

  // The screens after the break: field changes, then the console's "*Break*", then nothing.
  void check_break() const {
    FUZZ_CHECK(break_read());
    const Snapshot* previous = &last_before_break_;
    std::size_t i = 0;
    for (; i < after_break_.size(); previous = &after_break_[i++]) {
      field_->check(*previous);
      if (same_cells(after_break_[i].grid, console_written(*previous, "*Break*"))) break;
    }
    FUZZ_CHECK(i < after_break_.size());
    for (std::size_t later = i + 1; later < after_break_.size(); ++later) {
      FUZZ_CHECK(same_cells(after_break_[later].grid, after_break_[i].grid));
    }
  }

 private:
  bool break_read() const {
    const std::size_t read = keys_->keys_read();
    return read > 0 && read <= script_->size() && (*script_)[read - 1].kind == KeyKind::kBreak;
  }

  TextScreen* screen_ = nullptr;
  const FieldCheck* field_ = nullptr;
  const ScriptedKeys* keys_ = nullptr;
  const std::vector<Key>* script_ = nullptr;
  Snapshot last_before_break_;
  std::vector<Snapshot> after_break_;
};

void fill_with_pattern(CellGrid& grid) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      grid.put(row, column,
               Cell{static_cast<std::uint8_t>('!' + (row * 7 + column * 3) % 90),
                    static_cast<std::uint8_t>(0x10 + (row + column) % 7)});
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  CellGrid grid;
  fill_with_pattern(grid);
  CheckingDisplay display;
  TextScreen screen(grid, display);
  const int top = input.in_range(1, kRows);
  const int bottom = input.in_range(top, kRows);
  screen.set_print_window(top, bottom);
  const int row = input.in_range(top, bottom);
  const int column = input.in_range(1, kColumns + 1);
  const int foreground = input.in_range(0, 31);
  screen.set_colour(foreground, input.in_range(0, 15));
  screen.set_print_position(row, column);

  const std::vector<Key> script = decode_keys(input);
  check_entry_line(script);
  const Outcome expected = expected_outcome(script);

  ScriptedKeys keys(script);
  const FieldCheck field(screen);
  display.watch(screen, field, keys, script);
  try {
    const std::string text = edit_line(screen, keys);
    FUZZ_CHECK(expected.end == Outcome::End::kEntered);
    FUZZ_CHECK(text == expected.text);
    FUZZ_CHECK(display.beeps == expected.beeps);
    const Snapshot end = snapshot(screen);
    field.check(end);
    field.check_shows(end, expected);
  } catch (const Broken&) {
    FUZZ_CHECK(expected.end == Outcome::End::kBroken);
    FUZZ_CHECK(display.beeps == expected.beeps);
    FUZZ_CHECK(keys.discard_count() == 1);
    display.check_break();
  } catch (const InputEnded&) {
    FUZZ_CHECK(expected.end == Outcome::End::kInputEnded);
    field.check(snapshot(screen));
  }
  return 0;
}
