#include "host/typed_line_check.h"

#include <string>

#include "screen/entry_line.h"
#include "screen/input_refused.h"

namespace zambro {
namespace {
constexpr std::size_t kTabWidth = 8;
}  // namespace

void TypedLineCheck::take(Key key, std::string_view unmappable) {
  switch (key.kind) {
    case KeyKind::kEnter:
      entered_line_ = line_++;
      characters_ = 0;
      return;
    case KeyKind::kEndOfInput:
      // The keys typed before the end make a line of their own, the last one.
      entered_line_ = line_;
      return;
    case KeyKind::kUnmappable:
      refuse(unmappable);
    case KeyKind::kCharacter:
      return add_characters(1);
    case KeyKind::kTab:
      // Blanks to the next multiple of 8, as the field types them.
      return add_characters(kTabWidth - characters_ % kTabWidth);
    default:
      return;
  }
}

void TypedLineCheck::add_characters(std::size_t count) {
  characters_ += count;
  if (characters_ > EntryLine::kMaxLength) {
    refuse("longer than " + std::to_string(EntryLine::kMaxLength) + " characters");
  }
}

std::string TypedLineCheck::refusal_note(ItemRefusal why) const {
  const std::string_view advice = why == ItemRefusal::kUnquotedComma
                                      ? "put a path with a comma in double quotes"
                                      : "put the whole path in double quotes";
  return "input line " + std::to_string(entered_line_) + " refused: " + std::string(advice);
}

void TypedLineCheck::refuse(std::string_view what) const {
  throw InputRefused{"input line " + std::to_string(line_) + ": " + std::string(what)};
}

}  // namespace zambro
