// A conference table holds the conferences of one list by number, 0 to 65,535: each entry is
// the conference's number line and name line exactly as the list has them, blanks, control
// characters and code page 437 bytes included. Whoever shows an entry shapes it (the report
// pads the name to its column, the check trims it). Lists are sparse (a network numbers its
// conferences 1001, 2001, ...), so the table keeps an index of 16-bit numbers into the entries
// actually stored. The lines of all entries are kept end to end in one buffer, so a list of
// 65,536 conferences costs its bytes and a few more per entry, not two strings each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zambro {

using ConferenceNumber = std::uint16_t;

// A conference's lines, viewed where they are kept.
struct ConferenceEntry {
  std::string_view number_line;
  std::string_view name_line;
};

// A list's first conference, which no table holds: its lines kept on their own.
struct FirstConference {
  std::string number_line;
  std::string name_line;
  ConferenceEntry entry() const { return {number_line, name_line}; }
};

class ConferenceTable {
 public:
  ConferenceTable();

  // Copies the entry's lines; a number stored twice keeps the later entry.
  // REQUIRES: each line at most kMaxStringLength bytes, as the line reader guarantees
  void store(ConferenceNumber number, ConferenceEntry entry);
  // The entry of the number, or nullopt when none was stored. Valid until the next store.
  std::optional<ConferenceEntry> find(ConferenceNumber number) const {
    const std::int32_t slot = slot_[number];
    if (slot < 0) return std::nullopt;
    return entry_of(kept_[static_cast<std::size_t>(slot)]);
  }
  bool contains(ConferenceNumber number) const { return slot_[number] >= 0; }
  // How many entries are stored.
  std::size_t size() const { return kept_.size(); }
  // Every number that has an entry, in increasing order.
  std::vector<ConferenceNumber> numbers() const;
  // Room for this many entries, so that loading a list whose count is known grows nothing.
  void reserve(std::size_t entries);

 private:
  // An entry's lines: the number line at `offset` in bytes_, the name line right after it.
  struct Kept {
    std::uint32_t offset;
    std::uint16_t number_size;
    std::uint16_t name_size;
  };

  ConferenceEntry entry_of(const Kept& kept) const {
    const std::string_view number(bytes_.data() + kept.offset, kept.number_size);
    return {number, {number.data() + number.size(), kept.name_size}};
  }
  Kept keep(ConferenceEntry entry);
  // Drops the bytes of replaced entries.
  void compact();

  std::vector<std::int32_t> slot_;  // index into kept_, -1 when empty
  std::vector<Kept> kept_;
  std::string bytes_;
  std::size_t replaced_bytes_ = 0;  // bytes_ that no entry uses any more
};

}  // namespace zambro
