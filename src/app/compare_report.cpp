/*
 * Goes through the configuration once, line by line: each conversion line is parsed and looked up
 * in the lists to make one row, which goes to the report and then the screen before the observer
 * is told.
 */
#include "app/compare_report.h"

#include <string>

#include "app/report_row.h"

namespace zambro {
namespace {
constexpr int kWindowTop = 15;
constexpr int kWindowBottom = 23;
}  // namespace

void compare_and_report(TextScreen& screen, Channels& channels, std::string_view config_path,
                        const ConferenceLists& lists, ConversionObserver* observer) {
  screen.set_print_window(kWindowTop, kWindowBottom);
  channels.open_for_reading(config_path, kConfigChannel);
  channels.open_for_writing(kReportName, kReportChannel);
  write_report_heading(channels, kReportChannel);
  long line_number = 0;
  std::string line;
  while (!channels.end_of_file(kConfigChannel)) {
    channels.read_line(kConfigChannel, line);
    // Counted before the test below, so skipped lines count too and the observer gets the place in
    // the whole file.
    ++line_number;
    if (!is_conversion_line(line)) continue;
    const ConversionPair pair = parse_conversion_line(line);
    const ReportRow row = make_report_row(lists, pair);
    write_report_row(channels, kReportChannel, row);
    print_report_row(screen, row);
    if (observer) observer->conversion(line_number, pair);
  }
  channels.close(kConfigChannel);
}

}  // namespace zambro
