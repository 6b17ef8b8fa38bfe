#include "app/run/line_digest.h"

#include "text/byte_hash.h"

namespace zambro {
namespace {

// Whether `lines` fills whole stretches; a stretch is a power of two, so no division is needed
// on a line's way.
bool ends_a_stretch(long lines, long stretch) {
  return (lines & (stretch - 1)) == 0;
}

}  // namespace

std::uint64_t LineDigest::folded(std::uint64_t before, std::string_view line) {
  return hash_bytes(line, before);
}

void LineDigest::take(std::string_view line) {
  hash_ = folded(hash_, line);
  ++lines_;
  if (!ends_a_stretch(lines_, stretch_)) return;
  if (checkpoints_.size() == kDigestCheckpoints) {
    // Keep the checkpoints that end a stretch twice as long: every second one. This line ends
    // an odd stretch of the old length, so it ends none of the new.
    for (std::size_t i = 0; 2 * i + 1 < checkpoints_.size(); ++i) {
      checkpoints_[i] = checkpoints_[2 * i + 1];
    }
    checkpoints_.resize(checkpoints_.size() / 2);
    stretch_ *= 2;
    return;
  }
  if (checkpoints_.empty()) checkpoints_.reserve(kDigestCheckpoints);
  checkpoints_.push_back(hash_);
}

long DigestFollower::follow(std::string_view line) {
  const long number = ++lines_;
  if (number > run_.lines()) return run_.ended() ? number : 0;
  const long stretch = run_.stretch();
  if (ends_a_stretch(number - 1, stretch)) stretch_begin_ = number;
  hash_ = LineDigest::folded(hash_, line);
  if (ends_a_stretch(number, stretch)) {
    const auto index = static_cast<std::size_t>(number / stretch) - 1;
    if (index < run_.checkpoints().size() && run_.checkpoints()[index] != hash_) {
      return stretch_begin_;
    }
  }
  // The last line the run read closes a stretch of its own: the whole digest.
  if (number == run_.lines() && hash_ != run_.hash()) return stretch_begin_;
  return 0;
}

long DigestFollower::finish() const {
  if (lines_ >= run_.lines()) return 0;
  // Lines are missing: the first of them, unless the stretch before it was cut short unchecked.
  return ends_a_stretch(lines_, run_.stretch()) ? lines_ + 1 : stretch_begin_;
}

}  // namespace zambro
