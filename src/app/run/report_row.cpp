#include "app/run/report_row.h"

#include <array>

#include "text/ascii.h"
#include "text/strings.h"

namespace zambro {
namespace {

constexpr int kRuleWidth = 79;
constexpr std::uint8_t kDoubleRule = 205;

std::optional<ConferenceEntry> entry(const ConferenceTable& table,
                                     std::optional<ConferenceNumber> number) {
  return number ? table.find(*number) : std::nullopt;
}

// The name as the report's column has it: a short one padded into the buffer, which keeps its
// storage from row to row; a full-width or longer one viewed as it is.
std::string_view padded_name(const std::optional<ConferenceEntry>& entry, std::string& buffer) {
  if (!entry) return {};
  const std::string_view name = entry->name_line;
  if (name.size() >= kNameWidth) return name;
  buffer.assign(name);
  buffer.resize(kNameWidth, ' ');
  return buffer;
}

std::string_view number_shown(const std::optional<ConferenceEntry>& entry) {
  return entry ? trim_blanks(entry->number_line) : std::string_view();
}

}  // namespace

ReportRow ReportRowMaker::make(const ConversionPair& pair) {
  const std::optional<ConferenceEntry> local = entry(local_, pair.local);
  const std::optional<ConferenceEntry> host = entry(host_, pair.host);
  return {padded_name(local, local_name_), number_shown(local), padded_name(host, host_name_),
          number_shown(host)};
}

void write_report_heading(Channels& channels, int channel) {
  const std::string rule = fill(kRuleWidth, kDoubleRule);
  channels.write_item(channel, rule);
  channels.end_line(channel);
  channels.write_item(channel, "Local Conference");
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

void write_report_row(Channels& channels, int channel, const ReportRow& row) {
  channels.write_item(channel, row.local_name);
  channels.tab_to_column(channel, kLocalNumberColumn);
  channels.write_item(channel, row.local_number);
  channels.tab_to_column(channel, kHostNameColumn);
  channels.write_item(channel, row.host_name);
  channels.tab_to_column(channel, kHostNumberColumn);
  channels.write_item(channel, row.host_number);
  channels.end_line(channel);
}

void print_report_row(TextScreen& screen, const ReportRow& row) {
  print_report_row(screen, row, false);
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
