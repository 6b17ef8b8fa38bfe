#include "files/column_layout.h"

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

TabMove tab_move(std::uint8_t column, int n) {
  const int target = n <= 0 ? 0 : (n - 1) % kTabStops;
  const bool ends_line = column > target;
  const int from = ends_line ? 0 : column;
  return {ends_line, static_cast<std::size_t>(target - from), static_cast<std::uint8_t>(target)};
}

}  // namespace zambro
