#include "app/run/report_pieces.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "app/run/report_row.h"
#include "files/column_layout.h"
#include "screen/text_screen.h"
#include "text/ascii.h"

namespace zambro {
namespace {

constexpr std::string_view kGaps(kReportGapBytes.data(), kReportGapBytes.size());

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

// The half's items as a screen row holds them, from the row's start: the local half ends with
// the tab to the host name, so that it fits where the host half's tab starts. A row fits when
// both halves do, since the host name's tab brings every row that far.
bool holdable_half(std::string_view padded_name, std::string_view number, std::uint8_t start,
                   int number_column, int next_column) {
  const std::array<TabbedItem, 3> items{
      {{start == 0 ? 0 : start + 1, padded_name}, {number_column, number}, {next_column, {}}}};
  return holdable_line(items);
}

}  // namespace

const char* ReportPieces::long_piece_start(const Slot& slot) const {
  std::uint32_t offset = 0;
  std::memcpy(&offset, slot.bytes.data(), sizeof offset);
  return long_pieces_.data() + offset;
}

ReportPieces::Slot ReportPieces::place(std::string_view name, std::string_view number_text,
                                       std::uint8_t start, int number_column, int next_column) {
  const std::size_t padding = padding_of(name);
  // The padding counts as columns after the name, as when the padded name is one item.
  const TabMove to_number =
      tab_move(zambro::column_after(zambro::column_after(start, name),
                                    std::string_view(kGaps).substr(kLineEnd.size(), padding)),
               number_column);
  const TabMove to_next =
      next_column == 0
          ? TabMove{true, 0, 0}
          : tab_move(zambro::column_after(to_number.column_reached, number_text), next_column);
  column_after_ = to_next.column_reached;
  Slot slot{narrow<std::uint16_t>(name.size() + padding),
            narrow<std::uint16_t>(number_text.size()),
            narrow<std::uint8_t>(to_number.blanks),
            narrow<std::uint8_t>(to_next.blanks),
            static_cast<std::uint8_t>((to_number.ends_line ? Slot::kGapBeforeEndsLine : 0) |
                                      (to_next.ends_line ? Slot::kGapAfterEndsLine : 0)),
            {}};
  std::size_t size = slot.name_size + slot.number_size;
  char* at = slot.bytes.data();
  if (size <= Slot::kHeldBytes) {
    slot.flags = static_cast<std::uint8_t>(slot.flags | Slot::kHeld);
  } else {
    const auto offset = narrow<std::uint32_t>(long_pieces_.size());
    std::memcpy(slot.bytes.data(), &offset, sizeof offset);
    long_pieces_.resize(long_pieces_.size() + size);
    at = long_pieces_.data() + offset;
  }
  at = std::copy(name.begin(), name.end(), at);
  at = std::fill_n(at, padding, ' ');
  std::copy(number_text.begin(), number_text.end(), at);
  if (holdable_half(std::string_view(at - slot.name_size, slot.name_size), number_text, start,
                    number_column, next_column)) {
    slot.flags = static_cast<std::uint8_t>(slot.flags | Slot::kHoldable);
  }
  return slot;
}

ReportPieces::ReportPieces(const ConferenceTable& table, ReportHalf half)
    : slot_of_(std::size_t{std::numeric_limits<ConferenceNumber>::max()} + 1, 0) {
  slots_.reserve(table.size() + 1);
  const HalfColumns columns = columns_of(half);
  // The empty half sets the column after the half: a listed half may end past its column.
  slots_.push_back(place({}, {}, columns.start, columns.number_column, columns.next_column));
  const std::uint8_t column_after_empty = column_after_;
  for (const ConferenceNumber number : table.numbers()) {
    const ConferenceEntry entry = *table.find(number);
    slot_of_[number] = narrow<std::uint32_t>(slots_.size());
    slots_.push_back(place(entry.name_line, trim_blanks(entry.number_line), columns.start,
                           columns.number_column, columns.next_column));
  }
  column_after_ = column_after_empty;
}

}  // namespace zambro
