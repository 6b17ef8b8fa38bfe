#include "screen/entry_line.h"

#include <algorithm>

namespace zambro {
namespace {

constexpr std::size_t kTabWidth = 8;

// Words for Ctrl-Left and Ctrl-Right are runs of ASCII letters and digits; every other
// character, a path's backslash, colon and dot among them, separates words.
constexpr bool is_word_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr KeyEffect kNothing{};
constexpr KeyEffect kBeep{EntryStep::kEditing, KeyEffect::kUnchanged, true};

// Keys that leave insert mode as it is; every other key switches it off, Ins toggles it.
constexpr bool keeps_insert_mode(KeyKind kind) {
  switch (kind) {
    case KeyKind::kCharacter:
    case KeyKind::kBackspace:
    case KeyKind::kDelete:
    case KeyKind::kTab:
    case KeyKind::kBreak:
    case KeyKind::kFunction:
    case KeyKind::kUp:
    case KeyKind::kDown:
    case KeyKind::kPageUp:
    case KeyKind::kPageDown:
    case KeyKind::kAlt:
    case KeyKind::kNoFunction:
    case KeyKind::kUnmappable:
    case KeyKind::kEndOfInput:
      return true;
    default:
      return false;
  }
}

}  // namespace

KeyEffect EntryLine::apply(Key key) {
  if (key.kind == KeyKind::kInsert) {
    insert_mode_ = !insert_mode_;
    return kNothing;
  }
  if (!keeps_insert_mode(key.kind)) insert_mode_ = false;

  switch (key.kind) {
    case KeyKind::kCharacter:
      // Codes below 32 never come as typed characters; one that did would have no function.
      if (key.character < 32) return kBeep;
      return type(static_cast<char>(key.character));
    case KeyKind::kEnter:
      move_to(text_.size());
      return {EntryStep::kEnter};
    case KeyKind::kBackspace:
      return backspace();
    case KeyKind::kDelete:
      return erase(cursor_);
    case KeyKind::kLeft:
      return move_to(cursor_ == 0 ? 0 : cursor_ - 1);
    case KeyKind::kRight:
      if (cursor_ == text_.size()) return type(' ');
      return move_to(cursor_ + 1);
    case KeyKind::kHome:
      return move_to(0);
    case KeyKind::kEnd:
      return move_to(text_.size());
    case KeyKind::kCtrlLeft:
      return move_to(start_of_word_before());
    case KeyKind::kCtrlRight:
      return move_to(start_of_next_word());
    case KeyKind::kCtrlEnd:
      return cut_from(cursor_);
    case KeyKind::kEscape:
      cursor_ = 0;
      return cut_from(0);
    case KeyKind::kTab:
      return type_run(' ', kTabWidth - cursor_ % kTabWidth);
    case KeyKind::kBreak:
      move_to(text_.size());
      return {EntryStep::kBreak};
    case KeyKind::kFunction:
    // What the end of the keys means for the entry is the line editor's to decide.
    case KeyKind::kEndOfInput:
      return kNothing;
    default:
      return kBeep;
  }
}

KeyEffect EntryLine::type_run(char character, std::size_t count) {
  const std::size_t overwritten = insert_mode_ ? 0 : std::min(count, text_.size() - cursor_);
  if (text_.size() - overwritten + count > kMaxLength) return kBeep;
  text_.replace(cursor_, overwritten, count, character);
  const std::size_t changed_from = cursor_;
  cursor_ += count;
  return {EntryStep::kEditing, changed_from};
}

KeyEffect EntryLine::backspace() {
  if (cursor_ == 0) return erase(0);
  --cursor_;
  return erase(cursor_);
}

KeyEffect EntryLine::erase(std::size_t index) {
  if (index >= text_.size()) return kNothing;
  text_.erase(index, 1);
  return {EntryStep::kEditing, index};
}

KeyEffect EntryLine::move_to(std::size_t index) {
  cursor_ = index;
  return kNothing;
}

KeyEffect EntryLine::cut_from(std::size_t index) {
  if (index >= text_.size()) return kNothing;
  text_.erase(index);
  return {EntryStep::kEditing, index};
}

std::size_t EntryLine::start_of_word_before() const {
  std::size_t i = cursor_;
  while (i > 0 && !is_word_character(text_[i - 1])) --i;
  while (i > 0 && is_word_character(text_[i - 1])) --i;
  return i;
}

std::size_t EntryLine::start_of_next_word() const {
  std::size_t i = cursor_;
  while (i < text_.size() && is_word_character(text_[i])) ++i;
  while (i < text_.size() && !is_word_character(text_[i])) ++i;
  return i;
}

}  // namespace zambro
