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
  // The pieces copy what they need: the table may change or go afterwards.
  // REQUIRES: every line of the table at most kMaxStringLength bytes, as a list's lines are
  ReportPieces(const ConferenceTable& table, ReportHalf half);
  ReportPieces(const ReportPieces&) = delete;
  ReportPieces& operator=(const ReportPieces&) = delete;

  // The pieces of the number's conference; the empty half for none or a number not listed.
  ConferencePieces find(std::optional<ConferenceNumber> number) const {
    if (!number) return empty_;
    const Placed& placed = placed_[*number];
    if (placed.half_size == 0) return empty_;
    const std::string_view half(bytes_.data() + std::size_t{placed.offset} * kAlignment,
                                placed.half_size);
    return {half.substr(0, placed.name_size), half.substr(placed.number_at, placed.number_size),
            half};
  }
  // The report's column after the half: the local half ends where the host name starts, the
  // host half ends the line.
  std::uint8_t column_after() const { return column_after_; }

 private:
  // Halves start at even offsets, so that 32 bits reach the halves of 65,536 conferences with
  // lines of the longest kind.
  static constexpr std::size_t kAlignment = 2;

  // One number's half, by number: half_size is 0 for a number not listed (a listed
  // conference's half holds at least its padded name).
  struct Placed {
    std::uint32_t offset;  // in units of kAlignment
    std::uint32_t half_size;
    std::uint16_t name_size;
    std::uint16_t number_at;
    std::uint16_t number_size;
  };

  void lay_out(ConferenceNumber number, const ConferenceEntry& entry, ReportHalf half);

  std::string bytes_;
  std::vector<Placed> placed_;
  std::string empty_bytes_;
  ConferencePieces empty_;
  std::uint8_t column_after_ = 0;
};

}  // namespace zambro
