#include "screen/held_lines.h"

#include <algorithm>

namespace zambro {

int HeldLines::kept() const {
  return static_cast<int>(std::min<long>(count_, ring_size_));
}

void HeldLines::hold(std::span<const TabbedItem> items, int kept) {
  ring_size_ = kept;
  ++count_;
  if (kept == 0) return;
  Line& line = lines_[static_cast<std::size_t>((count_ - 1) % kept)];
  std::size_t length = 0;
  for (const TabbedItem& item : items) length += item.text.size();
  // Rows of one report are mostly of one length: the string keeps its storage.
  line.text.resize(length);
  char* out = line.text.data();
  line.piece_count = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string_view text = items[i].text;
    std::copy(text.begin(), text.end(), out);
    out += text.size();
    line.pieces[i] = {items[i].column, text.size()};
  }
}

std::span<const TabbedItem> HeldLines::items_of(const Line& line) const {
  std::string_view text = line.text;
  for (std::size_t i = 0; i < line.piece_count; ++i) {
    items_[i] = {line.pieces[i].column, text.substr(0, line.pieces[i].length)};
    text.remove_prefix(line.pieces[i].length);
  }
  return std::span<const TabbedItem>(items_.data(), line.piece_count);
}

}  // namespace zambro
