// Copying the few bytes of a report piece or a screen item. A call of memcpy costs more than
// the copy itself at these sizes, and a row is a dozen of them; up to 16 bytes are moved here
// with two overlapping fixed-size copies, which the compiler makes into plain loads and stores,
// and never read or write a byte outside the two ranges. Longer copies go to memcpy.
#pragma once

#include <cstddef>
#include <cstring>

namespace zambro {

// Copies `size` bytes from `from` to `to`; returns the end of the copy.
// REQUIRES: the ranges do not overlap; `from` and `to` valid addresses when size > 0
inline char* copy_short(char* to, const char* from, std::size_t size) {
  if (size >= 8) {
    if (size > 16) {
      std::memcpy(to, from, size);
    } else {
      char head[8];
      char tail[8];
      std::memcpy(head, from, 8);
      std::memcpy(tail, from + size - 8, 8);
      std::memcpy(to, head, 8);
      std::memcpy(to + size - 8, tail, 8);
    }
  } else if (size >= 4) {
    char head[4];
    char tail[4];
    std::memcpy(head, from, 4);
    std::memcpy(tail, from + size - 4, 4);
    std::memcpy(to, head, 4);
    std::memcpy(to + size - 4, tail, 4);
  } else {
    for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
  }
  return to + size;
}

}  // namespace zambro
