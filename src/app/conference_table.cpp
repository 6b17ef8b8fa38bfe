/*
 * Packs entries in the order first stored and finds them through an index with a slot for each
 * 16-bit number; walking that index gives the numbers in increasing order.
 */
#include "app/conference_table.h"

#include <utility>

namespace zambro {
namespace {
constexpr std::size_t kConferenceNumbers = 65536;
}  // namespace

ConferenceTable::ConferenceTable() : slot_(kConferenceNumbers, -1) {}

void ConferenceTable::store(ConferenceNumber number, ConferenceEntry entry) {
  // Overwrites in place, so the number keeps its index among the entries.
  if (slot_[number] >= 0) {
    entries_[static_cast<std::size_t>(slot_[number])] = std::move(entry);
    return;
  }
  slot_[number] = static_cast<std::int32_t>(entries_.size());
  entries_.push_back(std::move(entry));
}

std::vector<ConferenceNumber> ConferenceTable::numbers() const {
  std::vector<ConferenceNumber> result;
  result.reserve(entries_.size());
  for (std::size_t n = 0; n < kConferenceNumbers; ++n) {
    if (slot_[n] >= 0) result.push_back(static_cast<ConferenceNumber>(n));
  }
  return result;
}

}  // namespace zambro
