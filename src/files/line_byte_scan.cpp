#include "files/line_byte_scan.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)

// Two 16-byte vectors at a time. Every x86-64 processor has these instructions, so the choice is
// made when compiling, and other targets take the word-at-a-time search.
constexpr std::ptrdiff_t kVectorSize = 16;

__m128i load_vector(const char* bytes) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// All ones in the bytes of `vector` below 20h: those equal to their minimum with 1Fh.
__m128i control_bytes(__m128i vector) {
  return _mm_cmpeq_epi8(_mm_min_epu8(vector, _mm_set1_epi8(0x1F)), vector);
}

// All ones in the bytes of `vector` that are CR, LF, NUL or Ctrl-Z.
__m128i line_bytes(__m128i vector) {
  return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(vector, _mm_set1_epi8('\r')),
                                   _mm_cmpeq_epi8(vector, _mm_set1_epi8('\n'))),
                      _mm_or_si128(_mm_cmpeq_epi8(vector, _mm_setzero_si128()),
                                   _mm_cmpeq_epi8(vector, _mm_set1_epi8('\x1A'))));
}

// One bit a byte, in memory order from the lowest bit.
unsigned byte_mask(__m128i vector) {
  return static_cast<unsigned>(_mm_movemask_epi8(vector));
}

constexpr unsigned kAllBytes = 0xFFFF;

#endif

}  // namespace

const char* find_line_byte(const char* first, const char* last) {
#if defined(__SSE2__)
  while (last - first >= 4 * kVectorSize) {
    const __m128i v0 = load_vector(first);
    const __m128i v1 = load_vector(first + kVectorSize);
    const __m128i v2 = load_vector(first + 2 * kVectorSize);
    const __m128i v3 = load_vector(first + 3 * kVectorSize);
    const __m128i any = _mm_or_si128(_mm_or_si128(control_bytes(v0), control_bytes(v1)),
                                     _mm_or_si128(control_bytes(v2), control_bytes(v3)));
    if (byte_mask(any) != 0) {
      const std::uint64_t found = std::uint64_t{byte_mask(line_bytes(v0))} |
                                  std::uint64_t{byte_mask(line_bytes(v1))} << 16 |
                                  std::uint64_t{byte_mask(line_bytes(v2))} << 32 |
                                  std::uint64_t{byte_mask(line_bytes(v3))} << 48;
      if (found != 0) return first + std::countr_zero(found);
    }
    first += 4 * kVectorSize;
  }
#endif
  return find_line_byte_in_words(first, last);
}

const char* find_line_byte_in_words(const char* first, const char* last) {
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

const char* skip_nuls(const char* first, const char* last) {
#if defined(__SSE2__)
  while (last - first >= 4 * kVectorSize) {
    const __m128i any = _mm_or_si128(
        _mm_or_si128(load_vector(first), load_vector(first + kVectorSize)),
        _mm_or_si128(load_vector(first + 2 * kVectorSize), load_vector(first + 3 * kVectorSize)));
    if (byte_mask(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != kAllBytes) break;
    first += 4 * kVectorSize;
  }
#endif
  return skip_nuls_in_words(first, last);
}

const char* skip_nuls_in_words(const char* first, const char* last) {
  while (last - first >= kWordSize && load_word(first) == 0) first += kWordSize;
  while (first != last && *first == '\0') ++first;
  return first;
}

}  // namespace zambro
