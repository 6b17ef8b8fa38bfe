// One row of the comparison as the loop makes it for every CONVERT line: looked up, written to
// the report and printed into the scrolling result window. The display does nothing, so this is
// the core's cost per row; bytes/s counts the report bytes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/report_row.h"
#include "bench/report_bench_lists.h"
#include "files/channels.h"
#include "screen/text_screen.h"
#include "testing/memory_file_system.h"

namespace zambro {
namespace {

class NoDisplay final : public Display {
 public:
  void changed(const CellGrid&, const Cursor&) override {}
  void present(const CellGrid&, const Cursor&) override {}
  void beep() override {}
};

constexpr int kReport = 3;

void BM_ReportRow(benchmark::State& state) {
  const BenchTables tables = bench_tables(1000);
  ReportRowMaker rows(tables.local, tables.host);
  // The report is counted and dropped, so the benchmark measures zambro alone.
  MemoryFileSystem files;
  files.add_file("compare.rpt", "");
  files.discard_writes("compare.rpt");
  Channels channels(files);
  channels.open_for_writing("compare.rpt", kReport);
  CellGrid grid;
  NoDisplay display;
  TextScreen screen(grid, display);
  screen.set_print_window(15, 23);
  int n = 0;
  for (auto _ : state) {
    // Every fourth host number is missing from the list, as a half-mapped network has it.
    const ConversionPair pair{static_cast<ConferenceNumber>(n % 1000),
                              static_cast<ConferenceNumber>((n * 7) % 1333)};
    const ReportRow row = rows.make(pair);
    write_report_row(channels, kReport, row);
    print_report_row(screen, row);
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
  channels.close(kReport);
  state.SetBytesProcessed(static_cast<std::int64_t>(files.bytes_written("compare.rpt")));
}
BENCHMARK(BM_ReportRow);

}  // namespace
}  // namespace zambro
