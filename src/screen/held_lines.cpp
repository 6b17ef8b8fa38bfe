#include "screen/held_lines.h"

#include <algorithm>

#include "text/short_copy.h"

namespace zambro {

int HeldLines::kept() const {
  return static_cast<int>(std::min<long>(count_, kept_));
}

std::string_view HeldLines::stage(std::span<const TabbedItem> items, int kept) {
  kept_ = kept;
  Line& spare = lines_[static_cast<std::size_t>(count_ % (kept_ + 1))];
  std::size_t length = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string_view text = items[i].text;
    // An empty view may have no data at all, which copy_short then does not touch.
    copy_short(spare.text.data() + length, text.data(), text.size());
    length += text.size();
    spare.pieces[i] = {items[i].column, text.size()};
  }
  spare.piece_count = items.size();
  return {spare.text.data(), length};
}

std::span<const TabbedItem> HeldLines::items_of(const Line& line) const {
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.piece_count; ++i) {
    items_[i] = {line.pieces[i].column,
                 std::string_view(line.text.data() + start, line.pieces[i].length)};
    start += line.pieces[i].length;
  }
  return std::span<const TabbedItem>(items_.data(), line.piece_count);
}

}  // namespace zambro
