/*
 * Builds one comparison row and sends it to a report file or to the screen, and writes the ruled
 * heading for the file. make_report_row looks up both conferences and gives views into the lists,
 * which write_report_row and print_report_row then lay out with the same tab columns, so that file
 * and window agree. The heading tabs to those columns too, which keeps its titles above the data.
 * The channel is neither opened nor closed here, so the caller does both.
 */
#include "app/report_row.h"

#include "text/strings.h"

namespace zambro {
namespace {

constexpr int kLocalNumberColumn = 30;
constexpr int kHostNameColumn = 40;
constexpr int kHostNumberColumn = 70;
constexpr int kRuleWidth = 79;
constexpr std::uint8_t kDoubleRule = 205;

std::string_view entry(const ConferenceTable& table, std::optional<ConferenceNumber> number) {
  return number ? std::string_view(table[*number]) : std::string_view();
}

// The text without its leading and trailing blanks (20h), as trim_left and trim_right leave it.
std::string_view without_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Text that is empty or all blanks stops here, as the subtraction below needs a real first
  // position.
  if (first == std::string_view::npos) return {};
  // For "  15           " the first non-blank is at 2 and the last at 3, so the length is 3 - 2 +
  // 1 = 2 and the view is "15".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ReportRow make_report_row(const ConferenceLists& lists, const ConversionPair& pair) {
  return {entry(lists.LocalName, pair.local),
          without_blanks(entry(lists.LocalNumber, pair.local)),
          entry(lists.HostName, pair.host),
          without_blanks(entry(lists.HostNumber, pair.host))};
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
  // A local number that has run past column 40 makes this tab end the line first, so one row can
  // take two lines.
  channels.tab_to_column(channel, kHostNameColumn);
  channels.write_item(channel, row.host_name);
  channels.tab_to_column(channel, kHostNumberColumn);
  channels.write_item(channel, row.host_number);
  channels.end_line(channel);
}

void print_report_row(TextScreen& screen, const ReportRow& row) {
  screen.as_one_change([&] {
    screen.print_item(row.local_name);
    screen.tab_to_column(kLocalNumberColumn);
    screen.print_item(row.local_number);
    screen.tab_to_column(kHostNameColumn);
    screen.print_item(row.host_name);
    screen.tab_to_column(kHostNumberColumn);
    screen.end_print_line(row.host_number);
  });
}

}  // namespace zambro
