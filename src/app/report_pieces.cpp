#include "app/report_pieces.h"

#include <algorithm>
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

// The bytes of a tab move.
std::string_view gap_of(const TabMove& move) {
  return kGaps.substr(move.ends_line ? 0 : kLineEnd.size(),
                      (move.ends_line ? kLineEnd.size() : 0) + move.blanks);
}

template <typename Narrow>
Narrow narrow(std::size_t size) {
  if (size > std::numeric_limits<Narrow>::max()) {
    throw std::length_error("a conference list's report pieces exceed their limit");
  }
  return static_cast<Narrow>(size);
}

std::size_t padding_of(std::string_view name) {
  return name.size() < kNameWidth ? kNameWidth - name.size() : 0;
}

// The bytes a half takes at most: the padded name, the number, and two gaps.
std::size_t room_for(const ConferenceEntry& entry) {
  return std::max(entry.name_line.size(), kNameWidth) + entry.number_line.size() + kGaps.size() * 2;
}

}  // namespace

ReportPieces::Placed ReportPieces::place(std::string_view name, std::string_view number_text,
                                         std::uint8_t start, int number_column, int next_column) {
  const std::size_t offset = halves_.size();
  halves_.append(name).append(padding_of(name), ' ');
  const std::size_t name_size = halves_.size() - offset;
  // The padding counts as columns after the name, as when the padded name is one item.
  const TabMove to_number = tab_move(
      zambro::column_after(start, std::string_view(halves_).substr(offset)), number_column);
  halves_.append(gap_of(to_number));
  const std::size_t number_offset = halves_.size() - offset;
  halves_.append(number_text);
  if (next_column == 0) {
    halves_.append(kLineEnd);
    column_after_ = 0;
  } else {
    const TabMove to_next =
        tab_move(zambro::column_after(to_number.column_reached, number_text), next_column);
    halves_.append(gap_of(to_next));
    column_after_ = to_next.column_reached;
  }
  return {narrow<std::uint32_t>(offset), narrow<std::uint32_t>(halves_.size() - offset),
          narrow<std::uint16_t>(name_size), narrow<std::uint16_t>(number_offset),
          narrow<std::uint16_t>(number_text.size())};
}

ReportPieces::ReportPieces(const ConferenceTable& table, ReportHalf half) {
  // Room for every half at once, so that laying them out copies nothing twice.
  std::size_t room = kGaps.size() * 2;
  for (std::size_t i = 0; i < table.size(); ++i) room += room_for(table.entry_at(i));
  halves_.reserve(room);

  const HalfColumns columns = columns_of(half);
  // The empty half sets the column after the half: a listed half may end past its column.
  empty_ = place({}, {}, columns.start, columns.number_column, columns.next_column);
  const std::uint8_t column_after_empty = column_after_;
  placed_.assign(std::size_t{std::numeric_limits<ConferenceNumber>::max()} + 1, empty_);
  for (const ConferenceNumber number : table.numbers()) {
    const ConferenceEntry entry = *table.find(number);
    placed_[number] = place(entry.name_line, trim_blanks(entry.number_line), columns.start,
                            columns.number_column, columns.next_column);
  }
  column_after_ = column_after_empty;
}

}  // namespace zambro
