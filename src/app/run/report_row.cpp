/*
 * Lays the comparison out at fixed columns: the heading goes item by item to a report channel,
 * while a result row goes to the screen as one set of tabbed items. Both take their columns from
 * the same constants, so titles and values line up.
 */
#include "app/run/report_row.h"

#include <array>

#include "text/strings.h"

namespace zambro {
namespace {

constexpr int kRuleWidth = 79;
constexpr std::uint8_t kDoubleRule = 205;

}  // namespace

void write_report_heading(Channels& channels, int channel) {
  const std::string rule = fill(kRuleWidth, kDoubleRule);
  channels.write_item(channel, rule);
  channels.end_line(channel);
  channels.write_item(channel, "Local Conference");
  // The title's 16 characters end well before column 30, so the tab adds 13 blanks and the number
  // title starts in column 30 itself.
  channels.tab_to_column(channel, kLocalNumberColumn);
  channels.write_item(channel, "###");
  channels.tab_to_column(channel, kHostNameColumn);
  channels.write_item(channel, "Host Conference");
  channels.tab_to_column(channel, kHostNumberColumn);
  channels.write_item(channel, "###");
  channels.end_line(channel);
  channels.write_item(channel, rule);
  channels.end_line(channel);
}

void print_report_row(TextScreen& screen, const ReportRow& row, bool plain) {
  const std::array<TabbedItem, 4> items{{{0, row.local_name},
                                         {kLocalNumberColumn, row.local_number},
                                         {kHostNameColumn, row.host_name},
                                         {kHostNumberColumn, row.host_number}}};
  if (plain) {
    screen.print_plain_line(items);
  } else {
    screen.print_line(items);
  }
}

}  // namespace zambro
