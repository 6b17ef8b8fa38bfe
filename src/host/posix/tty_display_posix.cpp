#include "host/tty_display.h"

#include <chrono>
#include <utility>

#include "host/fd_write.h"
#include "host/posix/coarse_clock_posix.h"
#include "host/signals.h"
#include "host/terminal.h"

namespace zambro {
namespace {

// The last frames after a signal: a terminal that takes bytes does so within this time.
constexpr std::chrono::milliseconds kLastFrameLimit{100};

// Report rows ask whether a frame is due; a few microseconds of rows go by between two clock
// reads, nothing against a frame interval.
constexpr int kAsksPerClockRead = 16;

}  // namespace

TtyOutput::TtyOutput(int fd, RunEndCheck run_end_check)
    : fd_(fd), run_end_check_(std::move(run_end_check)) {}

void TtyOutput::write(std::string_view bytes) const {
  if (waiting_) {
    write_all(fd_, bytes, [this] { after_interruption(); });
  } else {
    write_within(fd_, bytes, kLastFrameLimit);
  }
}

std::size_t TtyOutput::write_some(std::string_view bytes) const {
  if (!waiting_) {
    write_within(fd_, bytes, kLastFrameLimit);
    return bytes.size();
  }
  return zambro::write_some(fd_, bytes, [this] { after_interruption(); });
}

void TtyOutput::after_interruption() const {
  if (run_end_check_) run_end_check_();
  // Else the write would raise SIGTTOU and be interrupted again, for ever.
  if (in_foreground(fd_)) return;
  if (const int signal = take_stop()) stop_by(signal);
}

TerminalDisplay make_tty_display(const TtyOutput& output, StopBy stop_by) {
  TerminalDisplay tty_display(
      terminal_size(output.fd()), [&output](std::string_view bytes) { output.write(bytes); },
      coarse_now,
      [&output,
       stop_by = std::move(stop_by)](TerminalDisplay& display) -> std::optional<TerminalSize> {
        if (output.run_end_check()) output.run_end_check()();
        if (const int signal = stop_by ? take_stop() : 0) {
          // The repaint after the stop is at the size of now; a resize meanwhile is in it.
          const auto size_after_stop = [&](bool in_foreground) {
            stop_by(signal, in_foreground);
            resize_pending();
            return terminal_size(output.fd());
          };
          if (!in_foreground(output.fd())) return size_after_stop(false);
          display.suspend([&] { return size_after_stop(true); });
          return std::nullopt;
        }
        if (resize_pending()) return terminal_size(output.fd());
        return std::nullopt;
      },
      [&output](std::string_view bytes) { return output.write_some(bytes); });
  tty_display.set_asks_per_clock_read(kAsksPerClockRead);
  return tty_display;
}

}  // namespace zambro
