// The report's pieces of one list's conferences, worked out once when the lists are loaded, so
// that a row costs two lookups and a few copies instead of shaping names and numbers anew on
// every CONVERT line. A conference's half of a report row is four pieces: the padded name, the
// gap to the number's column, the trimmed number, and the gap to the next column (the local
// half) or the line end (the host half), by the report file's column rules. A gap is blanks,
// after a line end when the column is already past. A conference's padded name and trimmed
// number are copied once into a slot of half a cache line, with the gaps as counts of blanks,
// so that a row touches one line per half however many conferences the lists hold (a name or
// number too long for the slot is kept apart). A conference not listed has the empty half:
// blanks only.
//
// The bytes are exactly those of the row shaped and written item by item, name, tab, number and
// tab, by the report's column rules.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/conference_table.h"
#include "files/column_layout.h"

namespace zambro {

enum class ReportHalf { kLocal, kHost };

// A line end and the most blanks a tab writes: every gap is a view into it.
inline constexpr std::array<char, 2 + kTabStops - 1> kReportGapBytes = [] {
  std::array<char, 2 + kTabStops - 1> bytes{};
  bytes.fill(' ');
  bytes[0] = kLineEnd[0];
  bytes[1] = kLineEnd[1];
  return bytes;
}();

struct ConferencePieces {
  std::string_view name;    // padded to the name's width, as the screen shows it
  std::string_view number;  // without its surrounding blanks
  std::string_view gap_before_number;
  std::string_view gap_after;
  // Whether a row of this half is a plain line for the screen (print_plain_line) as far as the
  // half goes: no control characters in its name and number, and they stay on one row.
  bool plain = true;
};

// A whole report row: the local half, then the host half.
inline std::array<std::string_view, 8> report_row(const ConferencePieces& local,
                                                  const ConferencePieces& host) {
  return {local.name, local.gap_before_number, local.number, local.gap_after,
          host.name,  host.gap_before_number,  host.number,  host.gap_after};
}

class ReportPieces {
 public:
  // REQUIRES: every line of the table at most kMaxStringLength bytes, as a list's lines are
  ReportPieces(const ConferenceTable& table, ReportHalf half);
  ReportPieces(const ReportPieces&) = delete;
  ReportPieces& operator=(const ReportPieces&) = delete;

  // The pieces of the number's conference; the empty half for none or a number not listed.
  ConferencePieces find(std::optional<ConferenceNumber> number) const {
    return pieces_of(slots_[number ? slot_of_[*number] : 0]);
  }
  // The report's column after the half: the local half ends where the host name starts, the
  // host half ends the line.
  std::uint8_t column_after() const { return column_after_; }

 private:
  static constexpr std::size_t kSlotSize = 32;  // half a cache line, so never across two
  // One conference's half: the sizes of its name and number, the blanks of its gaps and
  // whether each ends the line first, and the name's and number's bytes one after the other,
  // held in the slot when they fit it (the usual ones do) and else kept in long_pieces_ from
  // the offset that the slot holds instead.
  struct alignas(kSlotSize) Slot {
    static constexpr std::uint8_t kGapBeforeEndsLine = 1;
    static constexpr std::uint8_t kGapAfterEndsLine = 2;
    static constexpr std::uint8_t kHeld = 4;
    static constexpr std::uint8_t kPlain = 8;
    static constexpr std::size_t kHeldBytes = kSlotSize - 7;
    std::uint16_t name_size;
    std::uint16_t number_size;
    std::uint8_t gap_before_blanks;
    std::uint8_t gap_after_blanks;
    std::uint8_t flags;
    std::array<char, kHeldBytes> bytes;
  };
  static_assert(sizeof(Slot) == kSlotSize);

  static std::string_view gap(std::uint8_t blanks, bool ends_line) {
    const std::size_t line_end = ends_line ? kLineEnd.size() : 0;
    return {kReportGapBytes.data() + kLineEnd.size() - line_end, line_end + blanks};
  }
  ConferencePieces pieces_of(const Slot& slot) const {
    const char* const start =
        (slot.flags & Slot::kHeld) != 0 ? slot.bytes.data() : long_piece_start(slot);
    return {{start, slot.name_size},
            {start + slot.name_size, slot.number_size},
            gap(slot.gap_before_blanks, (slot.flags & Slot::kGapBeforeEndsLine) != 0),
            gap(slot.gap_after_blanks, (slot.flags & Slot::kGapAfterEndsLine) != 0),
            (slot.flags & Slot::kPlain) != 0};
  }
  const char* long_piece_start(const Slot& slot) const;
  // Copies the padded name and the number into the slot, or into long_pieces_ when they do
  // not fit it, and answers where they start. REQUIRES: the slot's sizes are set.
  const char* store_bytes(Slot& slot, std::string_view name, std::string_view number_text);
  // Lays out one half (name, gap, number, gap) in a slot, by the report file's column rules.
  Slot place(std::string_view name, std::string_view number_text, std::uint8_t start,
             int number_column, int next_column);

  // The slots are found through a small index by number rather than through the table's, so
  // that a row costs one cache line per half past the index: at tens of thousands of
  // conferences every other load would miss the cache.
  std::vector<std::uint32_t> slot_of_;  // by conference number; 0 is the empty half
  std::vector<Slot> slots_;
  std::string long_pieces_;
  std::uint8_t column_after_ = 0;
};

}  // namespace zambro
