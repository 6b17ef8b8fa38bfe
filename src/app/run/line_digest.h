// A digest of the lines a run read of one file, so that a later reading can tell the file changed
// since without a copy of it: a running hash of every line's bytes as the line reader gave them
// (NULs dropped, the line end left out: CR LF, CR and LF read alike), each folded with its length
// (byte_hash.h); the count of lines; whether the run went on to the file's end (its physical end
// or a Ctrl-Z, after which nothing is read); and the hash as it stood at the end of evenly spaced
// stretches of lines (at most kDigestCheckpoints of them; when they fill up, every other one goes
// and the stretches double). It costs the same 32 KB at most for ten lines as for ten million.
//
// A DigestFollower follows a second reading of the file line by line along the digest and names
// the first line found changed: exactly while the run read no more than kDigestCheckpoints lines
// (every line is a stretch of its own), else the first line of the first stretch that differs. A
// line missing from the second reading is a changed line. Lines beyond those the run read are a
// change when the run read to the end of the file; when it stopped before (a conference list
// read as far as its count), the run never read them, so they are not compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zambro {

inline constexpr std::size_t kDigestCheckpoints = 4096;

class LineDigest {
 public:
  void add(std::string_view line) {
    if (taken_) take(line);
  }
  // The reading met the file's end right after the lines added.
  void end() { ended_ = true; }
  // Takes no more lines: for a run that nothing reads again, hashing every byte it reads would
  // be work for nobody, on the hot path.
  void leave_out() { taken_ = false; }
  bool taken() const { return taken_; }

  long lines() const { return lines_; }
  bool ended() const { return ended_; }
  std::uint64_t hash() const { return hash_; }
  // How many lines a stretch holds.
  long stretch() const { return stretch_; }  // a power of two
  // The hash after the first (i + 1) * stretch() lines, for each i.
  const std::vector<std::uint64_t>& checkpoints() const { return checkpoints_; }

  // The hash once `line` follows lines whose hash is `before`.
  static std::uint64_t folded(std::uint64_t before, std::string_view line);
  static constexpr std::uint64_t kEmptyHash = 0x243F6A8885A308D3u;

 private:
  void take(std::string_view line);

  std::uint64_t hash_ = kEmptyHash;
  long lines_ = 0;
  long stretch_ = 1;
  bool ended_ = false;
  bool taken_ = true;
  std::vector<std::uint64_t> checkpoints_;
};

class DigestFollower {
 public:
  // REQUIRES: run.taken()
  explicit DigestFollower(const LineDigest& run) : run_(run) {}

  // Returns the line found changed once the next line of the second reading is taken, or 0.
  long follow(std::string_view line);
  // Returns the line found changed once the second reading ended after the lines followed, or 0.
  long finish() const;

 private:
  const LineDigest& run_;
  std::uint64_t hash_ = LineDigest::kEmptyHash;
  long lines_ = 0;
  long stretch_begin_ = 1;  // the line that begins the stretch being followed
};

}  // namespace zambro
