/*
 * Turns a pairing into four text items and sends them, in one fixed order, to a channel or to the
 * screen. make() looks each side up in its own table, and the row it returns holds views, which
 * both output functions read without changing them.
 */
#include "testing/reference/report_row_maker.h"

#include <optional>

#include "text/ascii.h"

namespace zambro {
namespace {

std::optional<ConferenceEntry> entry(const ConferenceTable& table,
                                     std::optional<ConferenceNumber> number) {
  // No number and a number the table lacks both come out as nullopt, so the callers have one empty
  // case.
  return number ? table.find(*number) : std::nullopt;
}

// A short name padded into the buffer, which keeps its storage from row to row; a full-width or
// longer one viewed as it is.
std::string_view padded_name(const std::optional<ConferenceEntry>& entry, std::string& buffer) {
  if (!entry) return {};
  const std::string_view name = entry->name_line;
  // At a width of 15, a 12-byte name gets three blanks in the buffer; a 15-byte one leaves the
  // buffer untouched.
  if (name.size() >= kNameWidth) return name;
  buffer.assign(name);
  buffer.resize(kNameWidth, ' ');
  return buffer;
}

std::string_view number_shown(const std::optional<ConferenceEntry>& entry) {
  return entry ? trim_blanks(entry->number_line) : std::string_view();
}

}  // namespace

ReportRow ReportRowMaker::make(const Pairing& pair) {
  const std::optional<ConferenceEntry> local = entry(local_, pair.local);
  const std::optional<ConferenceEntry> host = entry(host_, pair.host);
  // Each side needs its own buffer: with a shared one, padding the host name would overwrite the
  // local name already viewed.
  return {padded_name(local, local_name_), number_shown(local), padded_name(host, host_name_),
          number_shown(host)};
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
  screen.print_item(row.local_name);
  screen.tab_to_column(kLocalNumberColumn);
  screen.print_item(row.local_number);
  screen.tab_to_column(kHostNameColumn);
  screen.print_item(row.host_name);
  screen.tab_to_column(kHostNumberColumn);
  screen.end_print_line(row.host_number);
}

}  // namespace zambro
