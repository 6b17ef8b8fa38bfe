// The terminal display's share of a run: a frame after a row scrolled the result window (every
// row of the window changed), and the rows printed between frames, which must cost next to
// nothing because the frame rate is capped. The sink counts what a terminal would receive.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/run/report_row.h"
#include "bench/report_bench_lists.h"
#include "host/terminal/terminal_display.h"
#include "screen/text_screen.h"
#include "testing/reference/report_row_maker.h"

namespace zambro {
namespace {

using Clock = TerminalDisplay::Clock;

struct CountingTerminal {
  long long bytes = 0;
  long long frames = 0;
  Clock::time_point now{};
  TerminalDisplay display{TerminalSize{25, 80},
                          [this](std::string_view frame) {
                            bytes += static_cast<long long>(frame.size());
                            ++frames;
                          },
                          [this] { return now; }};
};

// The moduli are primes, so that no frame interval holds a whole number of cycles and every
// frame has rows to send.
ReportRow row_of(ReportRowMaker& rows, int n) {
  return rows.make(
      {static_cast<ConferenceNumber>(n % 997), static_cast<ConferenceNumber>((n * 7) % 991)});
}

// Each iteration prints one row into a full window and draws the frame at once.
void BM_FrameAfterScroll(benchmark::State& state) {
  const BenchTables tables = bench_tables(1000);
  ReportRowMaker rows(tables.local, tables.host);
  CountingTerminal terminal;
  CellGrid grid;
  TextScreen screen(grid, terminal.display);
  screen.set_print_window(15, 23);
  for (int n = 0; n < 9; ++n) print_report_row(screen, row_of(rows, n), /*plain=*/true);
  screen.present();
  const long long bytes_before = terminal.bytes;
  int n = 9;
  for (auto _ : state) {
    print_report_row(screen, row_of(rows, n++), /*plain=*/true);
    screen.present();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(terminal.bytes - bytes_before);
  state.counters["bytes_per_frame"] =
      static_cast<double>(terminal.bytes - bytes_before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameAfterScroll);

// Rows printed while the clock moves 1 microsecond per row: nearly every changed() falls inside
// the frame interval and must return at once.
void BM_RowsBetweenFrames(benchmark::State& state) {
  const BenchTables tables = bench_tables(1000);
  ReportRowMaker rows(tables.local, tables.host);
  CountingTerminal terminal;
  CellGrid grid;
  TextScreen screen(grid, terminal.display);
  screen.set_print_window(15, 23);
  int n = 0;
  for (auto _ : state) {
    terminal.now += std::chrono::microseconds(1);
    print_report_row(screen, row_of(rows, n++), /*plain=*/true);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frames"] = static_cast<double>(terminal.frames);
}
BENCHMARK(BM_RowsBetweenFrames);

}  // namespace
}  // namespace zambro
