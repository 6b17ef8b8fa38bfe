// The report's pieces of one list's conferences, worked out once when the lists are loaded, so
// that a row costs two lookups and a few copies instead of shaping names and numbers anew on
// every CONVERT line. A conference's half of a report row is four pieces: the padded name, the
// gap to the number's column, the trimmed number, and the gap to the next column (the local
// half) or the line end (the host half), by the report file's column rules. A gap is blanks,
// after a line end when the column is already past. Each conference's whole half is laid out
// once, its four pieces one after another in one buffer, so that a row touches one or two cache
// lines per half however many conferences the lists hold; the screen sees the padded name as
// one item. A conference not listed has the empty half: blanks only.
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
  std::string_view whole;   // the half's bytes: name, gap, number, gap
};

// A whole report row: the local half, then the host half.
inline std::array<std::string_view, 2> report_row(const ConferencePieces& local,
                                                  const ConferencePieces& host) {
  return {local.whole, host.whole};
}

class ReportPieces {
 public:
  // REQUIRES: every line of the table at most kMaxStringLength bytes, as a list's lines are
  ReportPieces(const ConferenceTable& table, ReportHalf half);
  ReportPieces(const ReportPieces&) = delete;
  ReportPieces& operator=(const ReportPieces&) = delete;

  // The pieces of the number's conference; the empty half for none or a number not listed.
  ConferencePieces find(std::optional<ConferenceNumber> number) const {
    return pieces_of(number ? placed_[*number] : empty_);
  }
  // The report's column after the half: the local half ends where the host name starts, the
  // host half ends the line.
  std::uint8_t column_after() const { return column_after_; }

 private:
  // One conference's half: where its bytes start in halves_, and the sizes of its pieces,
  // which follow one another.
  struct Placed {
    std::uint32_t offset;
    std::uint32_t size;
    std::uint16_t name_size;
    std::uint16_t number_offset;  // from the half's start
    std::uint16_t number_size;
  };

  ConferencePieces pieces_of(const Placed& placed) const {
    const char* const start = halves_.data() + placed.offset;
    return {{start, placed.name_size},
            {start + placed.number_offset, placed.number_size},
            {start, placed.size}};
  }
  // Lays out one half (name, gap, number, gap) at the end of halves_.
  Placed place(std::string_view name, std::string_view number_text, std::uint8_t start,
               int number_column, int next_column);

  std::string halves_;  // every half laid out, the empty one first
  // By conference number rather than through the table's index, so that a lookup is one load
  // before the half's bytes: at tens of thousands of conferences each load is a cache miss.
  std::vector<Placed> placed_;
  Placed empty_{};
  std::uint8_t column_after_ = 0;
};

}  // namespace zambro
