#include "text/short_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace zambro {
namespace {

// Every size across the three ways of copying and past the memcpy bound, at every offset
// within a word: the bytes land exactly, nothing beside the target changes, and the end is
// the byte after the copy.
TEST(ShortCopyTest, CopiesExactlyTheBytesAskedForAndNothingBeside) {
  std::string source(64, '\0');
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('a' + i % 26);
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t offset = 0; offset < 8; ++offset) {
      std::string target(64, '#');
      char* const end = copy_short(target.data() + offset, source.data() + offset, size);
      EXPECT_EQ(end, target.data() + offset + size) << size << " at " << offset;
      EXPECT_EQ(target, std::string(offset, '#') + source.substr(offset, size) +
                            std::string(64 - offset - size, '#'))
          << size << " at " << offset;
    }
  }
}

TEST(ShortCopyTest, AnEmptyCopyMayBeGivenNoAddress) {
  EXPECT_EQ(copy_short(nullptr, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace zambro
