// What the text screen shows goes through a Display: the host's terminal or the headless dump.
// The core only says that the grid changed, and the grid it is given is then exactly what the
// screen shows; the display decides when to draw from it (a terminal caps its frame rate) and
// must have drawn everything once present() returns.
#pragma once

#include "screen/cell_grid.h"

namespace zambro {

enum class CursorShape { kUnderline, kBlock };

struct Cursor {
  int row = 1;     // 1-25
  int column = 1;  // 1-80 (a print column of 81 shows in column 80)
  bool visible = false;
  CursorShape shape = CursorShape::kUnderline;
};

class Display {
 public:
  virtual ~Display() = default;
  // The grid or the cursor changed. May draw now or later.
  virtual void changed(const CellGrid& grid, const Cursor& cursor) = 0;
  // Draw all that is pending now: before a key wait and at the end of the run.
  virtual void present(const CellGrid& grid, const Cursor& cursor) = 0;
  // The console's short beep.
  virtual void beep() = 0;
  // Nothing on the screen changes for a while (a stretch of a file without rows to show): the
  // display acts on what happened outside meanwhile, as before a frame, which may end the run
  // (a signal) or repaint what it shows (a stop, a resize). Cheap enough to ask every few
  // milliseconds; a display that looks for nothing does nothing.
  virtual void look_for_events() {}
};

}  // namespace zambro
