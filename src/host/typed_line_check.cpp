#include "host/typed_line_check.h"

#include <string>

#include "screen/entry_line.h"
#include "screen/input_refused.h"

namespace zambro {

void TypedLineCheck::take(Key key, std::string_view unmappable) {
  switch (key.kind) {
    case KeyKind::kEnter:
      ++line_;
      characters_ = 0;
      return;
    case KeyKind::kUnmappable:
      refuse(unmappable);
    case KeyKind::kCharacter:
    case KeyKind::kTab:
      if (++characters_ > EntryLine::kMaxLength) {
        refuse("longer than " + std::to_string(EntryLine::kMaxLength) + " characters");
      }
      return;
    default:
      return;
  }
}

void TypedLineCheck::refuse(std::string_view what) const {
  throw InputRefused{"input line " + std::to_string(line_) + ": " + std::string(what)};
}

}  // namespace zambro
