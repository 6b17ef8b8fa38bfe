#include "text/byte_hash.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace zambro {
namespace {

// Two keys a lane, and one for the length: the first hexadecimal digits of pi after 243F6A88,
// numbers nobody picked for their bits.
constexpr std::uint64_t kKeys[8] = {
    0x85A308D313198A2Eu, 0x03707344A4093822u, 0x299F31D0082EFA98u, 0xEC4E6C89452821E6u,
    0x38D01377BE5466CFu, 0x34E90C6CC0AC29B7u, 0xC97C50DD3F84D5B5u, 0xB54709179216D5D9u,
};
constexpr std::uint64_t kLengthKey = 0x8979FB1BD1310BA6u;
constexpr std::size_t kStep = 16;
constexpr std::size_t kLanes = 4;
constexpr std::size_t kRound = kStep * kLanes;

// Words are read in the machine's own byte order: a hash is only ever compared with one that
// the same program made.
std::uint64_t word_at(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

std::uint64_t half_word_at(const char* p) {
  std::uint32_t half;
  std::memcpy(&half, p, sizeof half);
  return half;
}

// The 128-bit product of a and b with its halves folded into one word: every bit of each factor
// reaches most bits of the result.
std::uint64_t folded_product(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  __extension__ using Wide = unsigned __int128;
  const Wide product = static_cast<Wide>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
#else
  const std::uint64_t a_low = a & 0xFFFFFFFFu;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & 0xFFFFFFFFu;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t middle = (low_low >> 32) + (high_low & 0xFFFFFFFFu) + low_high;
  const std::uint64_t low = (middle << 32) | (low_low & 0xFFFFFFFFu);
  const std::uint64_t high = a_high * b_high + (high_low >> 32) + (middle >> 32);
  return low ^ high;
#endif
}

// A lane after one more step of 16 bytes at p.
std::uint64_t stepped(std::uint64_t lane_sum, const char* p, std::size_t lane) {
  const std::uint64_t step =
      folded_product(word_at(p) ^ kKeys[2 * lane], word_at(p + 8) ^ kKeys[2 * lane + 1]);
  return std::rotl(lane_sum, 23) + step;
}

// Up to 16 bytes as two words; together they hold every byte, so for a given length no two runs
// of bytes give the same pair.
std::uint64_t short_content(const char* p, std::size_t n) {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  if (n >= 8) {
    first = word_at(p);
    last = word_at(p + n - 8);
  } else if (n >= 4) {
    first = half_word_at(p);
    last = half_word_at(p + n - 4);
  } else if (n > 0) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]));
    };
    first = byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16);
  }
  return folded_product(first ^ kKeys[0], last ^ kKeys[1]);
}

// Sixteen bytes and more: whole rounds while more than one is left, then the last 1 to 64 bytes
// as steps that end at the last byte (the final one may go back over bytes already taken).
std::uint64_t long_content(const char* p, std::size_t n) {
  std::uint64_t lanes[kLanes] = {0, 0, 0, 0};
  const char* const end = p + n;
  // Written out lane by lane: the optimiser of a release build does not always unroll the loop,
  // and the four lanes only overlap when it does.
  while (static_cast<std::size_t>(end - p) > kRound) {
    lanes[0] = stepped(lanes[0], p, 0);
    lanes[1] = stepped(lanes[1], p + kStep, 1);
    lanes[2] = stepped(lanes[2], p + 2 * kStep, 2);
    lanes[3] = stepped(lanes[3], p + 3 * kStep, 3);
    p += kRound;
  }
  const auto left = static_cast<std::size_t>(end - p);
  const std::size_t steps = (left + kStep - 1) / kStep;
  for (std::size_t lane = 0; lane < steps; ++lane) {
    const std::size_t offset = std::min(kStep * lane, left - std::min(left, kStep));
    const char* const at = left >= kStep ? p + offset : end - kStep;
    lanes[lane] = stepped(lanes[lane], at, lane);
  }
  return lanes[0] + std::rotl(lanes[1], 16) + std::rotl(lanes[2], 32) + std::rotl(lanes[3], 48);
}

}  // namespace

std::uint64_t mixed_word(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

std::uint64_t hash_bytes(std::string_view bytes, std::uint64_t seed) {
  const std::size_t n = bytes.size();
  const std::uint64_t content =
      n <= kStep ? short_content(bytes.data(), n) : long_content(bytes.data(), n);
  // The seed and the length enter by addition before a bijection: two hashes that differ in
  // their seed alone stay different.
  return mixed_word(seed + content + static_cast<std::uint64_t>(n) * kLengthKey);
}

}  // namespace zambro
