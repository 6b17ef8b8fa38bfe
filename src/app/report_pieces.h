// The report's pieces of one list's conferences, worked out once when the lists are loaded, so
// that a row costs two lookups and a few copies instead of shaping names and numbers anew on
// every CONVERT line. A conference's half of a report row is four pieces: the padded name, the
// gap to the number's column, the trimmed number, and the gap to the next column (the local
// half) or the line end (the host half), by the report file's column rules. A gap is blanks,
// after a line end when the column is already past. Names and numbers are viewed in the table;
// only a name shorter than its column is copied, with its padding, so that the screen too sees
// the padded name as one item. A conference not listed has the empty half: blanks only.
//
// The bytes are exactly those that ReportRowMaker's row and write_report_row give, item by item.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/conference_table.h"

namespace zambro {

enum class ReportHalf { kLocal, kHost };

struct ConferencePieces {
  std::string_view name;    // padded to the name's width, as the screen shows it
  std::string_view number;  // without its surrounding blanks
  std::string_view gap_before_number;
  std::string_view gap_after;
};

// A whole report row: the local half, then the host half.
inline std::array<std::string_view, 8> report_row(const ConferencePieces& local,
                                                  const ConferencePieces& host) {
  return {local.name, local.gap_before_number, local.number, local.gap_after,
          host.name,  host.gap_before_number,  host.number,  host.gap_after};
}

class ReportPieces {
 public:
  // The table outlives the pieces and does not change while they are used.
  // REQUIRES: every line of the table at most kMaxStringLength bytes, as a list's lines are
  ReportPieces(const ConferenceTable& table, ReportHalf half);
  ReportPieces(const ReportPieces&) = delete;
  ReportPieces& operator=(const ReportPieces&) = delete;

  // The pieces of the number's conference; the empty half for none or a number not listed.
  ConferencePieces find(std::optional<ConferenceNumber> number) const {
    const std::int32_t index = number ? table_.index_of(*number) : -1;
    if (index < 0) return empty_;
    const Placed& placed = placed_[static_cast<std::size_t>(index)];
    return {{placed.name, placed.name_size},
            {placed.number, placed.number_size},
            gap(placed.gap_before_number),
            gap(placed.gap_after)};
  }
  // The report's column after the half: the local half ends where the host name starts, the
  // host half ends the line.
  std::uint8_t column_after() const { return column_after_; }

 private:
  // A gap as kept: the count of blanks, and kEndsLine when a line end comes first.
  static constexpr std::uint16_t kEndsLine = 0x100;
  static std::string_view gap(std::uint16_t kept);

  // One conference's half, in the order of the table's entries.
  struct Placed {
    const char* name;
    const char* number;
    std::uint16_t name_size;
    std::uint16_t number_size;
    std::uint16_t gap_before_number;
    std::uint16_t gap_after;
  };

  const ConferenceTable& table_;
  std::string padded_names_;  // the short names with their padding; never grows once laid out
  std::vector<Placed> placed_;
  ConferencePieces empty_;
  std::uint8_t column_after_ = 0;
};

}  // namespace zambro
