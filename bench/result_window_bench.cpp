// Report rows printed into the scrolling result window, as the comparison prints them: once
// through print_line, which looks at every item for control characters and the fit rule, and
// once as plain lines (print_plain_line), as the comparison prints a row whose halves it knows
// to be plain. Each row is written into the grid and scrolls the window.
#include <benchmark/benchmark.h>

#include "app/run/report_row.h"
#include "bench/report_bench_lists.h"
#include "screen/text_screen.h"
#include "testing/reference/report_row_maker.h"

namespace zambro {
namespace {

class SilentDisplay final : public Display {
 public:
  void changed(const CellGrid&, const Cursor&) override {}
  void present(const CellGrid&, const Cursor&) override {}
  void beep() override {}
};

void BM_ResultWindow(benchmark::State& state) {
  const BenchTables tables = bench_tables(1000);
  ReportRowMaker rows(tables.local, tables.host);
  CellGrid grid;
  SilentDisplay display;
  TextScreen screen(grid, display);
  screen.set_print_window(15, 23);
  const bool plain = state.range(0) == 1;
  int n = 0;
  for (auto _ : state) {
    // Every fourth host number is missing from the list, as a half-mapped network has it.
    const Pairing pair{static_cast<ConferenceNumber>(n % 1000),
                       static_cast<ConferenceNumber>((n * 7) % 1333)};
    print_report_row(screen, rows.make(pair), plain);
    ++n;
  }
  benchmark::DoNotOptimize(screen.grid());
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(plain ? "plain line" : "print_line");
}
BENCHMARK(BM_ResultWindow)->Arg(0)->Arg(1);

}  // namespace
}  // namespace zambro
