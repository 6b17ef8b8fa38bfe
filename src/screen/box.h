// The framed box: a rectangle of line-drawing characters written straight into the cell grid,
// in one of four ruled styles or with one character on all four sides, and one attribute for
// every cell of the frame. Only the frame's own cells change: the inside, the rest of the
// screen and the text screen's position and colours stay as they were.
//
// Style and attribute count by their low byte. Style 1 is single, 2 double, 3 double horizontal
// with single vertical, 4 single horizontal with double vertical; any other low byte is drawn
// itself in all six places. Attribute FFh keeps each cell's attribute and writes the character
// alone. A frame of fewer than three rows or columns, or turned round, draws nothing; a frame
// reaching past the screen is clipped to it.
#pragma once

#include "screen/cell_grid.h"

namespace zambro {

void draw_box(CellGrid& grid, int top, int left, int bottom, int right, int style, int attribute);

}  // namespace zambro
