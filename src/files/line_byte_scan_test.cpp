#include "files/line_byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace zambro {
namespace {

bool is_line_byte(char c) {
  return c == '\r' || c == '\n' || c == '\0' || c == '\x1A';
}

// Bytes around a probe that a word-at-a-time test could mistake for, or let hide, a line byte:
// plain text, the first byte above the control codes, other control codes, high bytes.
const std::string kFillers = std::string("x \t\x1B\x1F\x19\x0B\x80\x8A\x8D\x9A\xFF", 12);

// Every byte value at every place of short ranges, at every offset from an eight-byte boundary,
// amid each filler: the result is the first line byte or the end of the range.
TEST(LineByteScanTest, FindsEveryLineByteAndNothingElse) {
  alignas(8) char storage[48];
  for (const char filler : kFillers) {
    for (int value = 0; value < 256; ++value) {
      const char probe = static_cast<char>(value);
      for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t length = 1; length <= 24; ++length) {
          char* const first = storage + offset;
          for (std::size_t place = 0; place < length; ++place) {
            std::fill(first, first + length, filler);
            first[place] = probe;
            const std::size_t expected = is_line_byte(probe) ? place : length;
            ASSERT_EQ(find_line_byte(first, first + length) - first, expected)
                << "byte " << value << " at " << place << " of " << length << ", offset " << offset
                << ", filler " << static_cast<int>(static_cast<unsigned char>(filler));
          }
        }
      }
    }
  }
}

TEST(LineByteScanTest, TheFirstOfSeveralWins) {
  const std::string line_bytes("\r\n\0\x1A", 4);
  for (const char earlier : line_bytes) {
    for (const char later : line_bytes) {
      for (std::size_t first_place = 0; first_place < 20; ++first_place) {
        for (std::size_t second_place = first_place + 1; second_place < 20; ++second_place) {
          std::string text(20, 'x');
          text[first_place] = earlier;
          text[second_place] = later;
          const char* const begin = text.data();
          ASSERT_EQ(find_line_byte(begin, begin + text.size()) - begin, first_place)
              << first_place << ", " << second_place;
        }
      }
    }
  }
}

TEST(LineByteScanTest, AnEmptyRangeIsItsEnd) {
  const char byte = '\n';
  EXPECT_EQ(find_line_byte(&byte, &byte), &byte);
}

}  // namespace
}  // namespace zambro
