#include "app/report_pieces.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "app/report_row.h"
#include "files/column_layout.h"
#include "text/ascii.h"

namespace zambro {
namespace {

// A line end and the most blanks a tab writes: every gap is a view into it.
constexpr std::array<char, 2 + kTabStops - 1> kGapBytes = [] {
  std::array<char, 2 + kTabStops - 1> bytes{};
  bytes.fill(' ');
  bytes[0] = kLineEnd[0];
  bytes[1] = kLineEnd[1];
  return bytes;
}();
constexpr std::string_view kGaps(kGapBytes.data(), kGapBytes.size());

// Where a half starts and which columns it tabs to.
struct HalfColumns {
  std::uint8_t start;
  int number_column;
  int next_column;  // 0: the half ends the line
};

HalfColumns columns_of(ReportHalf half) {
  if (half == ReportHalf::kLocal) return {0, kLocalNumberColumn, kHostNameColumn};
  return {static_cast<std::uint8_t>(kHostNameColumn - 1), kHostNumberColumn, 0};
}

std::uint16_t kept_gap(const TabMove& move, std::uint16_t ends_line) {
  return static_cast<std::uint16_t>((move.ends_line ? ends_line : 0) | move.blanks);
}

std::uint16_t narrow(std::size_t size) {
  if (size > std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error("a conference's line exceeds the string limit");
  }
  return static_cast<std::uint16_t>(size);
}

std::size_t padding_of(std::string_view name) {
  return name.size() < kNameWidth ? kNameWidth - name.size() : 0;
}

}  // namespace

std::string_view ReportPieces::gap(std::uint16_t kept) {
  const std::size_t blanks = kept & 0xFF;
  if ((kept & kEndsLine) != 0) return kGaps.substr(0, kLineEnd.size() + blanks);
  return kGaps.substr(kLineEnd.size(), blanks);
}

ReportPieces::ReportPieces(const ConferenceTable& table, ReportHalf half) : table_(table) {
  // Room for every padded name at once, so that the views into it stay where they are.
  std::size_t short_names = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (padding_of(table.entry_at(i).name_line) > 0) ++short_names;
  }
  padded_names_.reserve(short_names * kNameWidth);
  placed_.reserve(table.size());

  const HalfColumns columns = columns_of(half);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ConferenceEntry entry = table.entry_at(i);
    std::string_view name = entry.name_line;
    if (const std::size_t padding = padding_of(name); padding > 0) {
      const std::size_t at = padded_names_.size();
      padded_names_.append(name).append(padding, ' ');
      name = std::string_view(padded_names_).substr(at);
    }
    const std::string_view number_text = trim_blanks(entry.number_line);
    // The padding counts as columns after the name, as when the padded name is one item.
    const TabMove to_number =
        tab_move(zambro::column_after(columns.start, name), columns.number_column);
    const std::uint8_t after_number = zambro::column_after(to_number.column_reached, number_text);
    const TabMove to_next = columns.next_column == 0 ? TabMove{true, 0, 0}
                                                     : tab_move(after_number, columns.next_column);
    placed_.push_back({name.data(), number_text.data(), narrow(name.size()),
                       narrow(number_text.size()), kept_gap(to_number, kEndsLine),
                       kept_gap(to_next, kEndsLine)});
  }

  const TabMove to_number = tab_move(columns.start, columns.number_column);
  const TabMove to_next = columns.next_column == 0
                              ? TabMove{true, 0, 0}
                              : tab_move(to_number.column_reached, columns.next_column);
  empty_ = {{}, {}, gap(kept_gap(to_number, kEndsLine)), gap(kept_gap(to_next, kEndsLine))};
  column_after_ = to_next.column_reached;
}

}  // namespace zambro
