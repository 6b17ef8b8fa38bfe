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

}  // namespace

const char* ReportPieces::long_piece_start(const Slot& slot) const {
  std::uint32_t offset = 0;
  std::memcpy(&offset, slot.bytes.data(), sizeof offset);
  return long_pieces_.data() + offset;
}

const char* ReportPieces::store_bytes(Slot& slot, std::string_view name,
                                      std::string_view number_text) {
  char* start = slot.bytes.data();
  if (std::size_t{slot.name_size} + slot.number_size <= Slot::kHeldBytes) {
    slot.flags = static_cast<std::uint8_t>(slot.flags | Slot::kHeld);
  } else {
    const auto offset = narrow<std::uint32_t>(long_pieces_.size());
    std::memcpy(slot.bytes.data(), &offset, sizeof offset);
    long_pieces_.resize(long_pieces_.size() + slot.name_size + slot.number_size);
    start = long_pieces_.data() + offset;
  }
  char* at = std::copy(name.begin(), name.end(), start);
  at = std::fill_n(at, slot.name_size - name.size(), ' ');
  std::copy(number_text.begin(), number_text.end(), at);
  return start;
}

ReportPieces::Slot ReportPieces::place(std::string_view name, std::string_view number_text,
                                       std::uint8_t start_column, int number_column,
                                       int next_column) {
  Slot slot{narrow<std::uint16_t>(name.size() + padding_of(name)),
            narrow<std::uint16_t>(number_text.size()),
            0,
            0,
            0,
            {}};
  const char* const start = store_bytes(slot, name, number_text);
  // The half as a row holds its items, from the half's start: the padded name as one item, a
  // tab to the number, the number, and the local half's tab to where the host half starts. The
  // host half's name is a tab to its start away from the local half's end, which costs no
  // blanks there and brings a screen row that far.
  const std::array<TabbedItem, 3> items{
      {{start_column == 0 ? 0 : start_column + 1, {start, slot.name_size}},
       {number_column, {start + slot.name_size, slot.number_size}},
       {next_column, {}}}};
  std::array<TabMove, 3> tabs{};
  const std::uint8_t end = lay_out(start_column, items, tabs);
  const bool ends_line = next_column == 0;
  const TabMove after = ends_line ? TabMove{true, 0, 0} : tabs[2];
  column_after_ = ends_line ? 0 : end;
  slot.gap_before_blanks = narrow<std::uint8_t>(static_cast<std::size_t>(tabs[1].blanks));
  slot.gap_after_blanks = narrow<std::uint8_t>(static_cast<std::size_t>(after.blanks));
  slot.flags =
      static_cast<std::uint8_t>(slot.flags | (tabs[1].ends_line ? Slot::kGapBeforeEndsLine : 0) |
                                (after.ends_line ? Slot::kGapAfterEndsLine : 0));
  // A whole row fits the screen's row when both halves do, since the host name's tab brings
  // every row that far.
  if (plain_line(items)) slot.flags = static_cast<std::uint8_t>(slot.flags | Slot::kPlain);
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
