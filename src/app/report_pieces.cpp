#include "app/report_pieces.h"

#include <limits>
#include <stdexcept>

#include "app/report_row.h"
#include "files/column_layout.h"
#include "text/ascii.h"

namespace zambro {
namespace {

constexpr std::string_view kNameBlanks = "               ";
static_assert(kNameBlanks.size() == kNameWidth);

// Where a half starts and which columns it tabs to.
struct HalfColumns {
  std::uint8_t start;
  int number_column;
  int next_column;  // 0: the half ends the line
};

HalfColumns columns_of(ReportHalf half) {
  if (half == ReportHalf::kLocal) {
    return {0, kLocalNumberColumn, kHostNameColumn};
  }
  return {static_cast<std::uint8_t>(kHostNameColumn - 1), kHostNumberColumn, 0};
}

void finish_half(TextLayout& layout, const HalfColumns& columns) {
  if (columns.next_column == 0) {
    layout.end_line();
  } else {
    layout.tab_to_column(columns.next_column);
  }
}

std::uint16_t narrow(std::size_t size) {
  if (size > std::numeric_limits<std::uint16_t>::max()) {
    throw std::length_error("a conference's line exceeds the string limit");
  }
  return static_cast<std::uint16_t>(size);
}

}  // namespace

ReportPieces::ReportPieces(const ConferenceTable& table, ReportHalf half)
    : placed_(std::size_t{std::numeric_limits<ConferenceNumber>::max()} + 1,
              Placed{0, 0, 0, 0, 0}) {
  for (const ConferenceNumber number : table.numbers()) lay_out(number, *table.find(number), half);

  const HalfColumns columns = columns_of(half);
  TextLayout layout(empty_bytes_, columns.start);
  layout.tab_to_column(columns.number_column);
  finish_half(layout, columns);
  empty_ = {{}, {}, empty_bytes_};
  column_after_ = layout.column();
}

void ReportPieces::lay_out(ConferenceNumber number, const ConferenceEntry& entry, ReportHalf half) {
  if (bytes_.size() % kAlignment != 0) bytes_ += ' ';
  const HalfColumns columns = columns_of(half);
  const std::size_t offset = bytes_.size();
  TextLayout layout(bytes_, columns.start);
  // The padding counts as columns after the name, as when the padded name is one item.
  layout.item(entry.name_line);
  if (entry.name_line.size() < kNameWidth) {
    layout.item(kNameBlanks.substr(0, kNameWidth - entry.name_line.size()));
  }
  const std::size_t name_size = bytes_.size() - offset;
  layout.tab_to_column(columns.number_column);
  const std::size_t number_at = bytes_.size() - offset;
  const std::string_view number_text = trim_blanks(entry.number_line);
  layout.item(number_text);
  finish_half(layout, columns);
  placed_[number] = {static_cast<std::uint32_t>(offset / kAlignment),
                     static_cast<std::uint32_t>(bytes_.size() - offset), narrow(name_size),
                     narrow(number_at), narrow(number_text.size())};
}

}  // namespace zambro
