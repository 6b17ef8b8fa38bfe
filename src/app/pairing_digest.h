// A digest of the pairing lines a run read, so that the check can tell a configuration file that
// changed since the run without keeping a copy of every line: a running hash of each pairing
// line's number and pair, their count, and the hash as it stood at the end of evenly spaced
// stretches of lines (at most kDigestCheckpoints of them; when they fill up, every other one goes
// and the stretches double). It costs the same few kilobytes for ten lines as for ten million.
//
// A DigestFollower follows a second reading's pairing lines along the digest and names the first
// line found changed: exactly while the run read no more than kDigestCheckpoints pairing lines
// (every line is a stretch of its own), else the first line of the first stretch that differs. A
// line more than the run read, or fewer lines, is told as a changed line too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/conversion_line.h"

namespace zambro {

inline constexpr std::size_t kDigestCheckpoints = 4096;

class PairingDigest {
 public:
  void add(long line_number, const ConversionPair& pair);

  long count() const { return count_; }
  std::uint64_t hash() const { return hash_; }
  // How many pairing lines a stretch holds.
  long stretch() const { return stretch_; }
  // The hash after the first (i + 1) * stretch() pairing lines, for each i.
  const std::vector<std::uint64_t>& checkpoints() const { return checkpoints_; }

  // The hash once line_number and pair follow a digest of hash `before`.
  static std::uint64_t folded(std::uint64_t before, long line_number, const ConversionPair& pair);
  static constexpr std::uint64_t kEmptyHash = 0x243F6A8885A308D3u;

 private:
  std::uint64_t hash_ = kEmptyHash;
  long count_ = 0;
  long stretch_ = 1;
  std::vector<std::uint64_t> checkpoints_;
};

class DigestFollower {
 public:
  explicit DigestFollower(const PairingDigest& run) : run_(run) {}

  // Returns the line found changed once this pairing line of the second reading is taken, or 0.
  long follow(long line_number, const ConversionPair& pair);
  // Returns the line found changed once the second reading ended after `lines` lines, or 0.
  long finish(long lines) const;

 private:
  const PairingDigest& run_;
  std::uint64_t hash_ = PairingDigest::kEmptyHash;
  long count_ = 0;
  long stretch_begin_ = 0;  // the line that begins the stretch being followed
};

}  // namespace zambro
