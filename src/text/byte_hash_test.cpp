#include "text/byte_hash.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>
#include <string>

namespace zambro {
namespace {

constexpr std::uint64_t kSeed = 0x243F6A8885A308D3u;

std::string random_bytes(std::mt19937& random, std::size_t n) {
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Every length across the short forms, the steps of a round, whole rounds and the tail after
// them: a flip of any one bit anywhere moves the hash, and so does another seed.
TEST(ByteHash, EveryBitOfEveryLengthCounts) {
  std::mt19937 random(7);
  for (std::size_t n = 0; n <= 200; ++n) {
    SCOPED_TRACE(n);
    const std::string bytes = random_bytes(random, n);
    const std::uint64_t hash = hash_bytes(bytes, kSeed);
    EXPECT_EQ(hash_bytes(bytes, kSeed), hash);
    EXPECT_NE(hash_bytes(bytes, kSeed + 1), hash);
    for (std::size_t i = 0; i < n; ++i) {
      for (int bit = 0; bit < 8; ++bit) {
        std::string flipped = bytes;
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
        if (hash_bytes(flipped, kSeed) == hash) ADD_FAILURE() << "byte " << i << " bit " << bit;
      }
    }
  }
}

// Texts that differ only where a weak hash loses them: trailing NULs against a shorter text,
// swapped 16-byte steps, the same step in another lane or round, and blanks of every length.
TEST(ByteHash, LengthAndOrderCount) {
  std::mt19937 random(11);
  const std::string a = random_bytes(random, 16);
  const std::string b = random_bytes(random, 16);
  const std::string lines[] = {
      "",
      std::string(1, '\0'),
      std::string(2, '\0'),
      "CONVERT=1,101",
      std::string("CONVERT=1,101") + '\0',
      a + b,
      b + a,
      a + b + a + b + a,
      a + b + a + b + b,
      a + a + a + a + b,
      a + a + a + a + a + b,
      std::string(1000, ' '),
      std::string(1001, ' '),
      std::string(1000, ' ') + a,
      a + std::string(1000, ' '),
  };
  std::set<std::uint64_t> hashes;
  for (const std::string& line : lines) hashes.insert(hash_bytes(line, kSeed));
  EXPECT_EQ(hashes.size(), std::size(lines));
}

// Across many random texts no two share a hash, and each bit of the hash is set about half the
// time: the digest of a file relies on the hash behaving as a random value.
TEST(ByteHash, SpreadsLikeARandomValue) {
  std::mt19937 random(13);
  constexpr int kTexts = 20000;
  std::set<std::uint64_t> hashes;
  int set_bits[64] = {};
  for (int i = 0; i < kTexts; ++i) {
    const std::uint64_t hash = hash_bytes(random_bytes(random, 8 + random() % 100), kSeed);
    hashes.insert(hash);
    for (int bit = 0; bit < 64; ++bit) set_bits[bit] += static_cast<int>((hash >> bit) & 1);
  }
  EXPECT_EQ(hashes.size(), static_cast<std::size_t>(kTexts));
  for (int bit = 0; bit < 64; ++bit) {
    EXPECT_NEAR(set_bits[bit], kTexts * 0.5, kTexts * 0.05) << "bit " << bit;
  }
}

}  // namespace
}  // namespace zambro
