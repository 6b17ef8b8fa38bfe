// The lines a text screen holds back instead of drawing them. Of a run of whole lines printed
// at the window's bottom row, each scrolled up as soon as it is complete, only the last ones (as
// many as the window has rows above its bottom row) can still be seen once the run stops; the
// older ones have scrolled out. So only those last lines are kept, oldest first, together with
// the count of every line held. A line is first staged (copied into a spare place, so that the
// screen can look at its texts in one piece, or only viewed there when its texts are known to
// last) and then held, or left for the next one; nothing is allocated.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "text/column_rules.h"

namespace zambro {

class HeldLines {
 public:
  HeldLines() = default;
  // A line's items may view its own storage.
  HeldLines(const HeldLines&) = delete;
  HeldLines& operator=(const HeldLines&) = delete;

  // At most one line per window row above the bottom one.
  static constexpr int kMostKept = 24;
  // A line of more items is drawn at once.
  static constexpr std::size_t kMostItems = 8;
  // The texts of a line that fits one row come to at most a row's width.
  static constexpr std::size_t kLongestLine = 80;

  bool empty() const { return count_ == 0; }
  // Every line held since the last clear(), kept or not.
  long count() const { return count_; }
  // How many of the last lines are kept: min(count(), kept) of the latest stage().
  int kept() const;

  // Copies the line into the spare place, where it stays until the next stage(), and answers
  // its texts one after another. The lines held stay as they are.
  // REQUIRES: items.size() <= kMostItems; the texts add up to at most kLongestLine
  // characters; 0 <= kept <= kMostKept, and the same `kept` for every line until clear().
  std::string_view stage(std::span<const TabbedItem> items, int kept);
  // As stage(), but the spare place views the texts where they are instead of copying them.
  // REQUIRES: as for stage(), and the texts stay as they are while the line is staged or held
  // (until the next stage() or clear()).
  void stage_views(std::span<const TabbedItem> items, int kept);
  // The line staged last becomes the latest line held; of the lines held, the last `kept` are
  // kept. REQUIRES: a line was staged since the last hold_staged() or clear().
  void hold_staged() { ++count_; }
  // Calls each(std::span<const TabbedItem>) for each kept line, oldest first. The items are
  // valid until the next stage(), stage_views() or clear().
  template <typename Each>
  void for_each_kept(Each each) const;
  void clear() { count_ = 0; }

 private:
  struct Line {
    std::array<char, kLongestLine> text;       // a copied line's texts, one after another
    std::array<TabbedItem, kMostItems> items;  // viewing `text` or texts that last
    std::size_t item_count = 0;
  };
  // Line n (counting from 0 since clear()) stands in place n % (kept + 1): the kept lines and
  // one spare place for the next.
  const Line& line(long n) const { return lines_[static_cast<std::size_t>(n % (kept_ + 1))]; }
  Line& spare(int kept);

  std::array<Line, kMostKept + 1> lines_{};
  int kept_ = 0;
  long count_ = 0;
};

template <typename Each>
void HeldLines::for_each_kept(Each each) const {
  for (long n = count_ - kept(); n < count_; ++n) {
    const Line& held = line(n);
    each(std::span<const TabbedItem>(held.items.data(), held.item_count));
  }
}

}  // namespace zambro
