#include "app/pairing_digest.h"

namespace zambro {
namespace {

// A finalizer that spreads every input bit over the whole word, so that a changed number or
// line moves the hash whatever bits it touches.
std::uint64_t mixed(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9u;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

// A side as 17 bits: 0 when it names no conference, else the number plus one.
std::uint64_t side_bits(const std::optional<ConferenceNumber>& number) {
  return number ? static_cast<std::uint64_t>(*number) + 1 : 0;
}

}  // namespace

std::uint64_t PairingDigest::folded(std::uint64_t before, long line_number,
                                    const ConversionPair& pair) {
  const std::uint64_t with_line = mixed(before ^ static_cast<std::uint64_t>(line_number));
  return mixed(with_line + ((side_bits(pair.local) << 17) | side_bits(pair.host)));
}

void PairingDigest::add(long line_number, const ConversionPair& pair) {
  hash_ = folded(hash_, line_number, pair);
  ++count_;
  if (count_ % stretch_ != 0) return;
  checkpoints_.push_back(hash_);
  if (checkpoints_.size() < kDigestCheckpoints) return;
  // Keep the checkpoints that end a stretch twice as long: every second one.
  for (std::size_t i = 0; 2 * i + 1 < checkpoints_.size(); ++i) {
    checkpoints_[i] = checkpoints_[2 * i + 1];
  }
  checkpoints_.resize(checkpoints_.size() / 2);
  stretch_ *= 2;
}

long DigestFollower::follow(long line_number, const ConversionPair& pair) {
  if (count_ == run_.count()) return line_number;
  if (count_ % run_.stretch() == 0) stretch_begin_ = line_number;
  hash_ = PairingDigest::folded(hash_, line_number, pair);
  ++count_;
  if (count_ % run_.stretch() != 0) return 0;
  const auto index = static_cast<std::size_t>(count_ / run_.stretch()) - 1;
  if (index < run_.checkpoints().size() && run_.checkpoints()[index] != hash_) {
    return stretch_begin_;
  }
  return 0;
}

long DigestFollower::finish(long lines) const {
  if (count_ < run_.count()) return lines + 1;
  return hash_ == run_.hash() ? 0 : stretch_begin_;
}

}  // namespace zambro
