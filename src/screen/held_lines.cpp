#include "screen/held_lines.h"

#include <algorithm>

#include "text/short_copy.h"

namespace zambro {

int HeldLines::kept() const {
  return static_cast<int>(std::min<long>(count_, kept_));
}

HeldLines::Line& HeldLines::spare(int kept) {
  kept_ = kept;
  return lines_[static_cast<std::size_t>(count_ % (kept_ + 1))];
}

std::string_view HeldLines::stage(std::span<const TabbedItem> items, int kept) {
  Line& line = spare(kept);
  std::size_t length = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string_view text = items[i].text;
    // An empty view may have no data at all, which copy_short then does not touch.
    copy_short(line.text.data() + length, text.data(), text.size());
    line.items[i] = {items[i].column, std::string_view(line.text.data() + length, text.size())};
    length += text.size();
  }
  line.item_count = items.size();
  return {line.text.data(), length};
}

void HeldLines::stage_views(std::span<const TabbedItem> items, int kept) {
  Line& line = spare(kept);
  // Item by item: a row's few items cost less so than through a call of memcpy.
  for (std::size_t i = 0; i < items.size(); ++i) line.items[i] = items[i];
  line.item_count = items.size();
}

}  // namespace zambro
