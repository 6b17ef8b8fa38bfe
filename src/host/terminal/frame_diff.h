// The frame diff: a shadow of what an output device shows, cell by cell, so that a frame sends
// only the cells that changed since the last one. It knows nothing of how a cell is sent: an
// ANSI terminal, a console buffer or a test hands it the painting, so that every display
// backend shares one diff.
//
// Until the first frame, and after forget(), the device's contents are unknown (the terminal
// was just taken over, resized, or cleared behind the display's back): the next frame paints
// every cell, and the caller clears the device first.
#pragma once

#include "screen/cell_grid.h"

namespace zambro {

class FrameDiff {
 public:
  // Whether the device is known to show the last frame.
  bool known() const { return known_; }
  // The device's contents are no longer known.
  void forget() { known_ = false; }

  // Calls paint(row, column, cell) for every cell of `wanted` that the device does not show,
  // row by row and left to right, or for every cell while the contents are unknown. Afterwards
  // the device is taken to show `wanted`.
  template <typename Paint>
  void update(const CellGrid& wanted, Paint&& paint) {
    for (int row = 1; row <= CellGrid::kRows; ++row) {
      for (int column = 1; column <= CellGrid::kColumns; ++column) {
        const Cell& cell = wanted.at(row, column);
        if (known_ && cell == shown_.at(row, column)) continue;
        paint(row, column, cell);
        shown_.put(row, column, cell);
      }
    }
    known_ = true;
  }

 private:
  CellGrid shown_;
  bool known_ = false;
};

}  // namespace zambro
