// Each accepted path is shown upper-cased on a 40-column bar from column 25 to column 64 of its
// row. A path longer than the bar is kept whole and used whole; its bar shows the beginning,
// with the last column marked so the operator sees that it was cut.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/cell_grid.h"
#include "screen/typed_cells.h"

namespace zambro {

inline constexpr int kPathColumn = 25;
inline constexpr int kBarWidth = 40;
inline constexpr std::uint8_t kCutMark = 0xAF;  // the right-pointing double angle quote

bool path_is_cut(std::string_view path);
std::string path_bar_text(std::string_view path);

// The typing of a path can run past the bar, maybe over the labels below it: a long path, blanks
// before a path, the quotes around one. The typed cells outside the bar on `row`, which the
// screen puts back as they were before the entry (TextScreen::restore_cells), so that it shows
// the labels and bars and nothing else of the typing.
std::vector<CellPosition> typing_outside_bar(const TypedCells& typed, int row);

}  // namespace zambro
