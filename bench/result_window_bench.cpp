// Report rows printed into the scrolling result window, as the comparison prints them: once on
// a display that reads the grid on every change (a terminal, where every row is drawn at once)
// and once on one that reads nothing until the end (a pipe, where the screen holds the rows that
// only scroll through). The difference is what holding the rows saves per row.
#include <benchmark/benchmark.h>

#include "app/run/report_row.h"
#include "bench/report_bench_lists.h"
#include "screen/text_screen.h"
#include "testing/reference/report_row_maker.h"

namespace zambro {
namespace {

class SilentDisplay final : public Display {
 public:
  explicit SilentDisplay(bool reads_on_change) : reads_on_change_(reads_on_change) {}
  void changed(const CellGrid&, const Cursor&) override {}
  void present(const CellGrid&, const Cursor&) override {}
  void beep() override {}
  bool reads_grid_on_change() const override { return reads_on_change_; }

 private:
  bool reads_on_change_;
};

void BM_ResultWindow(benchmark::State& state) {
  const BenchTables tables = bench_tables(1000);
  ReportRowMaker rows(tables.local, tables.host);
  CellGrid grid;
  SilentDisplay display(/*reads_on_change=*/state.range(0) == 0);
  TextScreen screen(grid, display);
  screen.set_print_window(15, 23);
  int n = 0;
  for (auto _ : state) {
    // Every fourth host number is missing from the list, as a half-mapped network has it.
    const Pairing pair{static_cast<ConferenceNumber>(n % 1000),
                       static_cast<ConferenceNumber>((n * 7) % 1333)};
    print_report_row(screen, rows.make(pair), false);
    ++n;
  }
  benchmark::DoNotOptimize(screen.grid());
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) == 0 ? "drawn at once" : "held");
}
BENCHMARK(BM_ResultWindow)->Arg(0)->Arg(1);

}  // namespace
}  // namespace zambro
