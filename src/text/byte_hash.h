// A fast 64-bit hash of a run of bytes, for telling a file that changed since it was read: not
// a defence against someone who crafts a collision, but a change of any byte, of the length or
// of the order of the bytes moves the hash as a random value would.
//
// Every step takes 16 bytes: two 64-bit words, each offset by a key of its own, multiplied into
// 128 bits whose halves are folded together. Four such lanes run side by side over 64 bytes at a
// time, so that the processor overlaps their multiplications; each lane turns its sum before it
// adds the next step, so that the order of the steps counts. A strong finaliser spreads every bit
// of the lanes, the length and the seed over the whole result. Lines of a few dozen bytes take two
// steps and the finaliser; comment lines of tens of thousands of bytes go at several bytes per
// cycle, a small part of what reading them costs.
#pragma once

#include <cstdint>
#include <string_view>

namespace zambro {

// The hash of `bytes` after `seed`: hashing a line with the hash of the lines before it as the
// seed gives a hash of all of them, lines apart.
std::uint64_t hash_bytes(std::string_view bytes, std::uint64_t seed);

// Spreads every bit of x over the whole word; a bijection, so no two words meet.
std::uint64_t mixed_word(std::uint64_t x);

}  // namespace zambro
