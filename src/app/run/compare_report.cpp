/*
 * Runs the comparison as a single pass over the configuration: a line is read, added to the digest
 * and, if it is a CONVERT line, parsed, looked up in both lists, written to the report and shown
 * in the window. The two ReportPieces are built before the loop, so each row costs just lookups
 * and copies.
 */
#include "app/run/compare_report.h"

#include <array>
#include <string>

#include "app/run/convert_line.h"
#include "app/run/report_pieces.h"
#include "app/run/report_row.h"

namespace zambro {
namespace {
constexpr int kWindowTop = 15;
constexpr int kWindowBottom = 23;

// The files the run read, which the report may never replace, whatever name leads to them.
std::array<KeptFile, 3> inputs_of(const RunRecord& record) {
  // Both the shown name and the path really opened are kept, as the two can differ in case.
  const auto kept = [](const InputPath& path) { return KeptFile{path.name.shown(), path.opened}; };
  return {kept(record.local_path), kept(record.host_path), kept(record.config_path)};
}
}  // namespace

void compare_and_report(TextScreen& screen, Channels& channels, RunRecord& record,
                        const BetweenRows& between_rows) {
  screen.set_print_window(kWindowTop, kWindowBottom);
  // The configuration is opened before the report because inputs_of needs the path found here.
  record.config_path.opened = channels.open_for_reading(record.config_path.name, kConfigChannel);
  record.report_opened =
      channels.open_for_writing(record.report_path, kReportChannel, inputs_of(record));
  write_report_heading(channels, kReportChannel);
  const ReportPieces local(record.local.table, ReportHalf::kLocal);
  const ReportPieces host(record.host.table, ReportHalf::kHost);
  int rows_until_check = kRowsBetweenChecks;
  std::string line;
  while (!channels.end_of_file(kConfigChannel)) {
    channels.read_line(kConfigChannel, line);
    // The digest takes the line before the filter below, so comments and other keywords count in
    // it too.
    record.config_digest.add(line);
    if (!is_convert_line(line)) continue;
    const Pairing pairing = parse_convert_line(line).pairing;
    const ConferencePieces local_half = local.find(pairing.local);
    const ConferencePieces host_half = host.find(pairing.host);
    channels.write_laid_out(kReportChannel, report_row(local_half, host_half), host.column_after());
    print_report_row(screen, {local_half.name, local_half.number, host_half.name, host_half.number},
                     local_half.plain && host_half.plain);
    // The row is counted before the hook runs, so a hook that throws leaves the count equal to the
    // rows written.
    ++record.convert_line_count;
    // With 138 CONVERT lines the hook runs after rows 64 and 128, and the last 10 rows pass
    // without a call.
    if (--rows_until_check == 0) {
      rows_until_check = kRowsBetweenChecks;
      if (between_rows) between_rows();
    }
  }
  record.config_digest.end();
  channels.close(kConfigChannel);
}

}  // namespace zambro
