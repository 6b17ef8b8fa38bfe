#include "files/line_byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace zambro {
namespace {

bool is_line_byte(char c) {
  return c == '\r' || c == '\n' || c == '\0' || c == '\x1A';
}

// Both searches, since a build runs only one of them through the reader.
struct Search {
  const char* name;
  const char* (*find)(const char*, const char*);
};
const Search kSearches[] = {
    {"the reader's search", find_line_byte},
    {"by words", find_line_byte_in_words},
};

// Bytes around a probe that a test of many bytes at once could mistake for, or let hide, a line
// byte: plain text, the first byte above the control codes, other control codes, high bytes.
const std::string kFillers = std::string("x \t\x1B\x1F\x19\x0B\x80\x8A\x8D\x9A\xFF", 12);
// Ranges short of, at and past a word, a block of words and two vector blocks.
constexpr std::size_t kLengths[] = {1,  2,  3,  5,  7,  8,  9,  15, 16,
                                    17, 31, 32, 33, 40, 63, 64, 65, 71};

// Every byte value at every place of each range, from an aligned and an unaligned start, amid
// each filler: the result is the line byte's place, or the end of the range.
TEST(LineByteScanTest, FindsEveryLineByteAndNothingElse) {
  alignas(16) char storage[80];
  for (const Search& search : kSearches) {
    for (const char filler : kFillers) {
      for (const std::size_t offset : {0u, 3u}) {
        for (const std::size_t length : kLengths) {
          char* const first = storage + offset;
          std::fill(first, first + length, filler);
          for (std::size_t place = 0; place < length; ++place) {
            for (int value = 0; value < 256; ++value) {
              first[place] = static_cast<char>(value);
              const std::size_t expected = is_line_byte(first[place]) ? place : length;
              ASSERT_EQ(search.find(first, first + length) - first, expected)
                  << search.name << ": byte " << value << " at " << place << " of " << length
                  << ", offset " << offset << ", filler "
                  << static_cast<int>(static_cast<unsigned char>(filler));
            }
            first[place] = filler;
          }
        }
      }
    }
  }
}

TEST(LineByteScanTest, TheFirstOfSeveralWins) {
  const std::string line_bytes("\r\n\0\x1A", 4);
  for (const Search& search : kSearches) {
    for (const char earlier : line_bytes) {
      for (const char later : line_bytes) {
        for (std::size_t first_place = 0; first_place < 80; ++first_place) {
          for (std::size_t second_place = first_place + 1; second_place < 80; ++second_place) {
            std::string text(80, '\t');
            text[first_place] = earlier;
            text[second_place] = later;
            const char* const begin = text.data();
            ASSERT_EQ(search.find(begin, begin + text.size()) - begin, first_place)
                << search.name << ": " << first_place << ", " << second_place;
          }
        }
      }
    }
  }
}

TEST(LineByteScanTest, AnEmptyRangeIsItsEnd) {
  const char byte = '\n';
  for (const Search& search : kSearches) EXPECT_EQ(search.find(&byte, &byte), &byte) << search.name;
  EXPECT_EQ(skip_nuls(&byte, &byte), &byte);
  EXPECT_EQ(skip_nuls_in_words(&byte, &byte), &byte);
}

const Search kSkips[] = {
    {"the reader's skip", skip_nuls},
    {"by words", skip_nuls_in_words},
};

// A run of NULs of every length up to past two vector blocks ends at its first other byte,
// whatever that byte is and wherever the run starts; a run to the end of the range ends there.
TEST(LineByteScanTest, ARunOfNulsEndsAtItsFirstOtherByte) {
  alignas(16) char storage[160];
  for (const Search& skip : kSkips) {
    for (const std::size_t offset : {0u, 5u}) {
      char* const first = storage + offset;
      for (std::size_t run = 0; run <= 140; ++run) {
        std::fill(first, first + run + 9, '\0');
        ASSERT_EQ(skip.find(first, first + run) - first, run) << skip.name << ": all NULs";
        for (int value = 1; value < 256; ++value) {
          first[run] = static_cast<char>(value);
          ASSERT_EQ(skip.find(first, first + run + 9) - first, run)
              << skip.name << ": byte " << value << " after " << run << " NULs, offset " << offset;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zambro
