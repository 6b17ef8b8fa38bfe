// A conference table holds the conferences of one list by number, 0 to 65,535: each entry is
// the conference's number line and name line exactly as the list has them, blanks, control
// characters and code page 437 bytes included. Whoever shows an entry shapes it (the report
// pads the name to its column, the check trims it). Lists are sparse (a network numbers its
// conferences 1001, 2001, ...), so the table keeps an index of 16-bit numbers into the entries
// actually stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zambro {

using ConferenceNumber = std::uint16_t;

struct ConferenceEntry {
  std::string number_line;
  std::string name_line;
};

class ConferenceTable {
 public:
  ConferenceTable();

  // A number stored twice keeps the later entry.
  void store(ConferenceNumber number, ConferenceEntry entry);
  // The entry of the number, or nullptr when none was stored. Valid until the next store.
  const ConferenceEntry* find(ConferenceNumber number) const {
    const std::int32_t slot = slot_[number];
    return slot < 0 ? nullptr : &entries_[static_cast<std::size_t>(slot)];
  }
  bool contains(ConferenceNumber number) const { return slot_[number] >= 0; }
  // The entries in the order first stored, for whoever keeps something per entry: index_of
  // gives the number's place among them, or -1 when none was stored.
  std::size_t size() const { return entries_.size(); }
  const ConferenceEntry& entry_at(std::size_t index) const { return entries_[index]; }
  std::int32_t index_of(ConferenceNumber number) const { return slot_[number]; }
  // Every number that has an entry, in increasing order.
  std::vector<ConferenceNumber> numbers() const;

 private:
  std::vector<std::int32_t> slot_;  // index into entries_, -1 when empty
  std::vector<ConferenceEntry> entries_;
};

}  // namespace zambro
