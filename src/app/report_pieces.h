// The report's pieces of one list's conferences, laid out once when the lists are loaded, so
// that a row costs two lookups and two copies instead of shaping names and numbers anew on
// every CONVERT line. For each conference of the table the pieces hold, contiguous in one
// buffer, its half of a report row: the padded name, the tab to the number's column, the
// trimmed number and the tab to the next column (the local half) or the line end (the host
// half), laid out by the report file's column rules. The screen's padded name and trimmed
// number are views into the same bytes. A conference not listed has the empty half: blanks only.
//
// The bytes are exactly those that ReportRowMaker's row and write_report_row give, item by item.
#pragma once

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
  std::string_view report;  // the half of the report row, padding and tabs included
};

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
    return index < 0 ? empty_ : at(static_cast<std::size_t>(index));
  }
  // The report's column after the half: the local half ends where the host name starts, the
  // host half ends the line.
  std::uint8_t column_after() const { return column_after_; }

 private:
  // One conference's half: its bytes run from `offset` to the next conference's offset.
  struct Placed {
    std::size_t offset;
    std::uint16_t name_size;
    std::uint16_t number_at;
    std::uint16_t number_size;
  };

  ConferencePieces at(std::size_t index) const;
  void lay_out(const ConferenceEntry& entry, ReportHalf half);

  const ConferenceTable& table_;
  std::string bytes_;
  std::vector<Placed> placed_;  // one per entry, and one past the last that ends it
  std::string empty_bytes_;
  ConferencePieces empty_;
  std::uint8_t column_after_ = 0;
};

}  // namespace zambro
