// A conference table holds one string per conference number, 0 to 65,535: the padded name or
// the padded number line of a conference list. Entries of numbers that the list does not carry
// are empty. Lists are sparse (a network numbers its conferences 1001, 2001, ...), so the table
// keeps an index of 16-bit numbers into the entries actually stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zambro {

using ConferenceNumber = std::uint16_t;

class ConferenceTable {
 public:
  ConferenceTable();

  // A number stored twice keeps the later entry.
  void store(ConferenceNumber number, std::string entry);
  // The entry, or the empty string when none was stored.
  const std::string& operator[](ConferenceNumber number) const;
  bool contains(ConferenceNumber number) const { return slot_[number] >= 0; }
  // Every number that has an entry, in increasing order.
  std::vector<ConferenceNumber> numbers() const;

 private:
  std::vector<std::int32_t> slot_;  // index into entries_, -1 when empty
  std::vector<std::string> entries_;
};

}  // namespace zambro
