// The cells that typing into a field wrote, where they stand on the screen now. A field's echo
// can run past the bar that later shows its value (a long path, blanks before it, quotes
// around it); the caller puts back what stood in those cells before the entry, and leaves
// alone what the entry printed besides its typing ("Redo from start").
//
// A cell keeps its place on the screen until the print window scrolls: then the cells on the
// window's rows move up with the text, and those that leave the window are gone.
#pragma once

#include <vector>

#include "screen/text_screen.h"

namespace zambro {

class TypedCells {
 public:
  // Adds a cell as it stands on `screen` now.
  void add(const TextScreen& screen, CellPosition cell);
  // Moves the cells with the scrolls of the screen's window since they were last followed.
  void follow_scrolls(const TextScreen& screen);

  const std::vector<CellPosition>& cells() const { return cells_; }

 private:
  std::vector<CellPosition> cells_;
  long scrolls_seen_ = 0;
};

}  // namespace zambro
