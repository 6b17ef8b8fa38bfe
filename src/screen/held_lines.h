// The lines a text screen holds back instead of drawing them. Of a run of whole lines printed
// at the window's bottom row, each scrolled up as soon as it is complete, only the last ones (as
// many as the window has rows above its bottom row) can still be seen once the run stops; the
// older ones have scrolled out. So only those last lines are kept, oldest first, together with
// the count of every line held, and nothing is allocated once each kept line has grown to its
// largest size.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zambro {

// One piece of a printed line: a tab to `column` first (none when `column` is 0), then `text`
// printed as one item.
struct TabbedItem {
  int column = 0;
  std::string_view text;
};

class HeldLines {
 public:
  // At most one line per window row above the bottom one.
  static constexpr int kMostKept = 24;
  // A line of more items is drawn at once.
  static constexpr std::size_t kMostItems = 8;

  bool empty() const { return count_ == 0; }
  // Every line held since the last clear(), kept or not.
  long count() const { return count_; }
  // How many of the last lines are kept: min(count(), kept) of the latest hold().
  int kept() const;

  // Holds the line, keeping the last `kept` lines held.
  // REQUIRES: items.size() <= kMostItems; 0 <= kept <= kMostKept, and the same `kept` for
  // every line until clear().
  void hold(std::span<const TabbedItem> items, int kept);
  // Calls each(std::span<const TabbedItem>) for each kept line, oldest first. The items view
  // this object's storage, valid until the next hold() or clear().
  template <typename Each>
  void for_each_kept(Each each) const;
  void clear() { count_ = 0; }

 private:
  struct Piece {
    int column;
    std::size_t length;
  };
  struct Line {
    std::string text;  // the items' texts, one after another
    std::array<Piece, kMostItems> pieces;
    std::size_t piece_count = 0;
  };
  // Views the line's pieces as items, in scratch space that the next call reuses.
  std::span<const TabbedItem> items_of(const Line& line) const;

  std::array<Line, kMostKept> lines_;
  int ring_size_ = 0;
  long count_ = 0;
  mutable std::array<TabbedItem, kMostItems> items_;
};

template <typename Each>
void HeldLines::for_each_kept(Each each) const {
  const int n = kept();
  if (n == 0) return;
  const long first = count_ - n;
  for (long i = first; i < count_; ++i) {
    each(items_of(lines_[static_cast<std::size_t>(i % ring_size_)]));
  }
}

}  // namespace zambro
