#include "files/line_byte_scan.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zambro {
namespace {

using Word = std::uint64_t;

constexpr std::ptrdiff_t kWordSize = sizeof(Word);
// Four words tested together: one branch for 32 bytes of plain text.
constexpr std::ptrdiff_t kBlockSize = 4 * kWordSize;

constexpr Word kOnes = 0x0101010101010101;
constexpr Word kHighBits = kOnes * 0x80;
// 20h in every byte: a byte below it is a control code, among them the four line bytes.
constexpr Word kSpaces = kOnes * 0x20;

Word load_word(const char* bytes) {
  Word word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Nonzero when some byte of `word` is below 20h. A byte of 80h or more never counts; the borrow
// of a true hit may flag bytes beyond it, but a word without one always gives zero.
Word control_flags(Word word) {
  return (word - kSpaces) & ~word & kHighBits;
}

bool block_has_control_byte(const char* block) {
  return (control_flags(load_word(block)) | control_flags(load_word(block + kWordSize)) |
          control_flags(load_word(block + 2 * kWordSize)) |
          control_flags(load_word(block + 3 * kWordSize))) != 0;
}

bool is_line_byte(char c) {
  return c == '\r' || c == '\n' || c == '\0' || c == '\x1A';
}

// Byte by byte, for the few bytes where a control code was seen and for the tail.
const char* find_one_by_one(const char* first, const char* last) {
  while (first != last && !is_line_byte(*first)) ++first;
  return first;
}

// The first line byte of the word at `word`, or the word's end.
const char* find_in_word(const char* word) {
  const char* const end = word + kWordSize;
  return control_flags(load_word(word)) == 0 ? end : find_one_by_one(word, end);
}

}  // namespace

const char* find_line_byte(const char* first, const char* last) {
  while (last - first >= kBlockSize) {
    if (!block_has_control_byte(first)) {
      first += kBlockSize;
      continue;
    }
    // A tab or another control code need not end the line: look on, word by word.
    for (const char* const block_end = first + kBlockSize; first != block_end; first += kWordSize) {
      const char* const found = find_in_word(first);
      if (found != first + kWordSize) return found;
    }
  }
  for (; last - first >= kWordSize; first += kWordSize) {
    const char* const found = find_in_word(first);
    if (found != first + kWordSize) return found;
  }
  return find_one_by_one(first, last);
}

}  // namespace zambro
