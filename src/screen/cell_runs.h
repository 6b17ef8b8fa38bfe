// Runs of cells written a word at a time (with SSE2, eight cells at a time): a run of copies of
// one cell, and a run of characters in one attribute. Every report row writes a screen row's
// worth of both, and cell by cell they would cost more than the rest of the row. A run is
// written in groups, the last group moved back to end where the run ends, over cells that the
// one before wrote alike, and a run of one to three cells as its first, middle and last cell: no
// run costs a tail cell by cell, and a run's length picks one of few paths. Inline, so that the
// words are made once per row and kept in registers.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "screen/cell_grid.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zambro {
namespace cell_runs {

static_assert(sizeof(Cell) == 2 && offsetof(Cell, character) == 0);

inline constexpr std::uint64_t kEveryCell = 0x0001000100010001;

// Four cells as one word in the order memory holds them, from their characters in bytes 0, 2,
// 4 and 6 of `characters` (counted from the low end, as spread_characters leaves them).
inline std::uint64_t four_cells_of(std::uint64_t characters, std::uint8_t attribute) {
  if constexpr (std::endian::native == std::endian::little) {
    return characters | kEveryCell * (std::uint64_t{attribute} << 8);
  } else {
    return (characters << 8) | kEveryCell * attribute;
  }
}

// Four bytes read as one word, spread to every other byte of a word in the same order.
inline std::uint64_t spread_characters(std::uint32_t four) {
  std::uint64_t word = four;
  word = (word | (word << 16)) & 0x0000FFFF0000FFFF;
  return (word | (word << 8)) & 0x00FF00FF00FF00FF;
}

inline void store_word(Cell* at, std::uint64_t word) {
  std::memcpy(static_cast<void*>(at), &word, sizeof word);
}

}  // namespace cell_runs

// Writes `count` copies of `cell` from `first` on.
inline void fill_cells(Cell* first, std::size_t count, Cell cell) {
  if (count < 4) {
    // One, two or three cells: the first, the middle and the last, which may be the same.
    if (count == 0) return;
    first[0] = cell;
    first[count / 2] = cell;
    first[count - 1] = cell;
    return;
  }
  const std::uint64_t four =
      cell_runs::four_cells_of(cell_runs::kEveryCell * cell.character, cell.attribute);
  if (count < 8) {
    cell_runs::store_word(first, four);
    cell_runs::store_word(first + (count - 4), four);
    return;
  }
#if defined(__SSE2__)
  const __m128i eight = _mm_set1_epi64x(static_cast<long long>(four));
  Cell* const last_eight = first + (count - 8);
  for (; first < last_eight; first += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(first), eight);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(last_eight), eight);
#else
  Cell* const last_four = first + (count - 4);
  for (; first < last_four; first += 4) cell_runs::store_word(first, four);
  cell_runs::store_word(last_four, four);
#endif
}

// Writes the characters from `first` on, each in `attribute`.
inline void put_characters(Cell* first, std::string_view characters, std::uint8_t attribute) {
  const char* const from = characters.data();
  const std::size_t count = characters.size();
  if (count < 4) {
    // As fill_cells: the first, the middle and the last.
    if (count == 0) return;
    first[0] = Cell{static_cast<std::uint8_t>(from[0]), attribute};
    first[count / 2] = Cell{static_cast<std::uint8_t>(from[count / 2]), attribute};
    first[count - 1] = Cell{static_cast<std::uint8_t>(from[count - 1]), attribute};
    return;
  }
  const auto put_four = [attribute](Cell* to, const char* four) {
    std::uint32_t word = 0;
    std::memcpy(&word, four, sizeof word);
    cell_runs::store_word(to,
                          cell_runs::four_cells_of(cell_runs::spread_characters(word), attribute));
  };
#if defined(__SSE2__)
  if (count >= 8) {
    // Eight characters interleaved with eight attributes make eight cells.
    const __m128i attributes = _mm_set1_epi8(static_cast<char>(attribute));
    const auto put_eight = [&attributes](Cell* to, const char* eight) {
      const __m128i loaded = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(eight));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(loaded, attributes));
    };
    const std::size_t last_eight = count - 8;
    for (std::size_t at = 0; at < last_eight; at += 8) put_eight(first + at, from + at);
    put_eight(first + last_eight, from + last_eight);
    return;
  }
#endif
  const std::size_t last_four = count - 4;
  for (std::size_t at = 0; at < last_four; at += 4) put_four(first + at, from + at);
  put_four(first + last_four, from + last_four);
}

}  // namespace zambro
