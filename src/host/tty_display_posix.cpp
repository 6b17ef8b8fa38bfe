#include "host/tty_display.h"

#include <time.h>

#include <chrono>
#include <utility>

#include "host/fd_write.h"
#include "host/signals.h"
#include "host/terminal.h"

namespace zambro {
namespace {

// The display reads the clock on every changed(), several times per report row. Frames are
// paced at 16 ms, for which the coarse clock's few milliseconds of resolution do, and it costs a
// fraction of the precise one. Only Linux has it; other POSIX systems pace by the precise one.
#ifdef CLOCK_MONOTONIC_COARSE
constexpr clockid_t kFrameClock = CLOCK_MONOTONIC_COARSE;
#else
constexpr clockid_t kFrameClock = CLOCK_MONOTONIC;
#endif

TerminalDisplay::Clock::time_point coarse_now() {
  timespec now{};
  ::clock_gettime(kFrameClock, &now);
  return TerminalDisplay::Clock::time_point(
      std::chrono::duration_cast<TerminalDisplay::Clock::duration>(
          std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

}  // namespace

TerminalDisplay make_tty_display(int output_fd, RunEndCheck run_end_check) {
  return TerminalDisplay(
      terminal_size(output_fd),
      [output_fd](std::string_view bytes) { write_all(output_fd, bytes); }, coarse_now,
      [output_fd, run_end_check = std::move(run_end_check)]() -> std::optional<TerminalSize> {
        if (run_end_check) run_end_check();
        if (resize_pending()) return terminal_size(output_fd);
        return std::nullopt;
      });
}

}  // namespace zambro
