// One row of the comparison as the loop makes it for every CONVERT line: looked up, written to
// the report and printed into the scrolling result window. The display does nothing, so this is
// the core's cost per row; bytes/s counts the report bytes. The report's part alone is measured
// both ways: from the halves laid out once, and shaped item by item.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/run/report_pieces.h"
#include "app/run/report_row.h"
#include "bench/report_bench_lists.h"
#include "files/channels.h"
#include "screen/text_screen.h"
#include "testing/memory_file_system.h"
#include "testing/reference/report_row_maker.h"

namespace zambro {
namespace {

class NoDisplay final : public Display {
 public:
  void changed(const CellGrid&, const Cursor&) override {}
  void present(const CellGrid&, const Cursor&) override {}
  void beep() override {}
};

constexpr int kReport = 3;

// Every fourth host number is missing from the list, as a half-mapped network has it.
Pairing pair_of_row(int n) {
  return {static_cast<ConferenceNumber>(n % 1000), static_cast<ConferenceNumber>((n * 7) % 1333)};
}

// The report is counted and dropped, so the benchmark measures zambro alone.
struct DroppedReport {
  DroppedReport() {
    files.add_file("compare.rpt", "");
    files.discard_writes("compare.rpt");
    channels.open_for_writing("compare.rpt", kReport);
  }
  void count(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
    channels.close(kReport);
    state.SetBytesProcessed(static_cast<std::int64_t>(files.bytes_written("compare.rpt")));
  }
  MemoryFileSystem files;
  Channels channels{files};
};

// The report row as the comparison writes it: the halves laid out when the lists were loaded.
void write_row(Channels& channels, const ReportPieces& local, const ReportPieces& host,
               const Pairing& pair, TextScreen* screen) {
  const ConferencePieces local_half = local.find(pair.local);
  const ConferencePieces host_half = host.find(pair.host);
  channels.write_laid_out(kReport, report_row(local_half, host_half), host.column_after());
  if (screen != nullptr) {
    print_report_row(*screen,
                     {local_half.name, local_half.number, host_half.name, host_half.number},
                     local_half.plain && host_half.plain);
  }
}

void BM_ReportRow(benchmark::State& state) {
  const BenchTables tables = bench_tables(1000);
  const ReportPieces local(tables.local, ReportHalf::kLocal);
  const ReportPieces host(tables.host, ReportHalf::kHost);
  DroppedReport report;
  CellGrid grid;
  NoDisplay display;
  TextScreen screen(grid, display);
  screen.set_print_window(15, 23);
  int n = 0;
  for (auto _ : state) write_row(report.channels, local, host, pair_of_row(n++), &screen);
  report.count(state);
}
BENCHMARK(BM_ReportRow);

// The report file's part of a row alone, laid out ahead of time ...
void BM_ReportFileRowLaidOut(benchmark::State& state) {
  const BenchTables tables = bench_tables(1000);
  const ReportPieces local(tables.local, ReportHalf::kLocal);
  const ReportPieces host(tables.host, ReportHalf::kHost);
  DroppedReport report;
  int n = 0;
  for (auto _ : state) write_row(report.channels, local, host, pair_of_row(n++), nullptr);
  report.count(state);
}
BENCHMARK(BM_ReportFileRowLaidOut);

// ... and shaped and written item by item, the reference the tests hold it to.
void BM_ReportFileRowItemByItem(benchmark::State& state) {
  const BenchTables tables = bench_tables(1000);
  ReportRowMaker rows(tables.local, tables.host);
  DroppedReport report;
  int n = 0;
  for (auto _ : state) write_report_row(report.channels, kReport, rows.make(pair_of_row(n++)));
  report.count(state);
}
BENCHMARK(BM_ReportFileRowItemByItem);

}  // namespace
}  // namespace zambro
