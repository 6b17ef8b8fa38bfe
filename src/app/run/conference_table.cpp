/*
 * Keeps the lines of numbered entries in one byte buffer behind a two-step index: slot_ maps a
 * number to a position in kept_, and kept_ gives the offset and the two sizes. store() appends
 * through keep(), for a repeated number too, and counts the old lines' bytes as replaced. Once
 * those pass half the buffer, compact() copies the live lines into a fresh one and rewrites the
 * offsets.
 */
#include "app/run/conference_table.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace zambro {
namespace {
constexpr std::size_t kConferenceNumbers = 65536;

std::uint16_t line_size(std::string_view line) {
  if (line.size() > std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error("a conference's line exceeds the string limit");
  }
  return static_cast<std::uint16_t>(line.size());
}

std::size_t size_of(std::uint16_t number_size, std::uint16_t name_size) {
  return std::size_t{number_size} + name_size;
}
}  // namespace

ConferenceTable::ConferenceTable() : slot_(kConferenceNumbers, -1) {}

void ConferenceTable::store(ConferenceNumber number, ConferenceEntry entry) {
  const std::int32_t slot = slot_[number];
  if (slot < 0) {
    slot_[number] = static_cast<std::int32_t>(kept_.size());
    kept_.push_back(keep(entry));
    return;
  }
  // The reference stays valid through keep(), which adds nothing to kept_; compact() only rewrites
  // offsets in place.
  Kept& old = kept_[static_cast<std::size_t>(slot)];
  // In an otherwise empty table, "5"/"Five" replaced by "5.0"/"Again" leaves 5 of 13 bytes dead
  // and nothing moves; a further "5"/"X" makes it 13 of 15, and the buffer shrinks to 2.
  replaced_bytes_ += size_of(old.number_size, old.name_size);
  old = keep(entry);
  // Replaced entries never cost more than the live ones, however often a list repeats a number.
  if (replaced_bytes_ > bytes_.size() / 2) compact();
}

ConferenceTable::Kept ConferenceTable::keep(ConferenceEntry entry) {
  const Kept kept{0, line_size(entry.number_line), line_size(entry.name_line)};
  // The live lines of 65,536 entries always fit 32-bit offsets; only replaced ones can push the
  // buffer past them.
  if (bytes_.size() + size_of(kept.number_size, kept.name_size) >
      std::numeric_limits<std::uint32_t>::max()) {
    compact();
  }
  const auto offset = static_cast<std::uint32_t>(bytes_.size());
  bytes_.append(entry.number_line).append(entry.name_line);
  return {offset, kept.number_size, kept.name_size};
}

void ConferenceTable::compact() {
  std::string live;
  live.reserve(bytes_.size() - replaced_bytes_);
  for (Kept& kept : kept_) {
    const std::size_t size = size_of(kept.number_size, kept.name_size);
    const std::size_t offset = live.size();
    live.append(bytes_, kept.offset, size);
    kept.offset = static_cast<std::uint32_t>(offset);
  }
  bytes_ = std::move(live);
  replaced_bytes_ = 0;
}

void ConferenceTable::reserve(std::size_t entries) {
  kept_.reserve(std::min(entries, kConferenceNumbers));
}

std::vector<ConferenceNumber> ConferenceTable::numbers() const {
  std::vector<ConferenceNumber> result;
  result.reserve(kept_.size());
  // The counter is wider than ConferenceNumber, which would wrap from 65535 to 0 and never end the
  // loop.
  for (std::size_t n = 0; n < kConferenceNumbers; ++n) {
    if (slot_[n] >= 0) result.push_back(static_cast<ConferenceNumber>(n));
  }
  return result;
}

}  // namespace zambro
