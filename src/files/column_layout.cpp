#include "files/column_layout.h"

#include <cstddef>

namespace zambro {
namespace {
constexpr char kCarriageReturn = '\x0D';
}  // namespace

std::uint8_t column_after(std::uint8_t column, std::string_view bytes) {
  // Only what follows the last CR counts. The CRs are found front to back, each search starting
  // after the one before, so every byte is looked at once; find runs many bytes at a time, and
  // an item without a CR, the usual one, costs a single search.
  for (std::size_t cr = bytes.find(kCarriageReturn); cr != std::string_view::npos;
       cr = bytes.find(kCarriageReturn)) {
    column = 0;
    bytes.remove_prefix(cr + 1);
  }
  std::size_t printable = 0;
  for (const char c : bytes) printable += static_cast<unsigned char>(c) >= 0x20 ? 1 : 0;
  return static_cast<std::uint8_t>(column + printable);  // wraps from 255 to 0
}

std::uint8_t lay_out(std::uint8_t column, std::span<const TabbedItem> items,
                     std::span<TabMove> tabs) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].column != 0) {
      tabs[i] = file_tab_move(column, items[i].column);
      column = static_cast<std::uint8_t>(tabs[i].column_reached);
    } else {
      tabs[i] = {false, 0, column};
    }
    column = column_after(column, items[i].text);
  }
  return column;
}

}  // namespace zambro
