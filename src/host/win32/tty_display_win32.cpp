// The terminal display on a Windows console in virtual-terminal mode. A console takes what it
// is given at once, so each frame is one plain write and the display's non-blocking sink is
// the same write, answering every byte as taken. A console tells of a new size by an input
// event only when its buffer changes, and some never do; the display asks the console its
// window's size instead, at most once per kSizeCheckInterval, which costs a call to the
// console host each time.
#include <windows.h>
// after windows.h
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "host/fd_write.h"
#include "host/tty_display.h"
#include "host/win32/console_win32.h"
#include "host/win32/pass_through_console.h"

namespace zambro {
namespace {

constexpr std::chrono::milliseconds kSizeCheckInterval{100};
// The last frames after the run ended from outside: a console takes them at once.
constexpr std::chrono::milliseconds kLastFrameLimit{100};

// The console's size as last seen, read again once the interval has passed.
class SizeWatch {
 public:
  explicit SizeWatch(HANDLE output) : output_(output), size_(console_window_size(output)) {}
  TerminalSize size() const { return size_; }
  // The new size when it changed since it was last read.
  std::optional<TerminalSize> change(TerminalDisplay::Clock::time_point now) {
    if (now - last_check_ < kSizeCheckInterval) return std::nullopt;
    last_check_ = now;
    const TerminalSize size = console_window_size(output_);
    if (size == size_) return std::nullopt;
    size_ = size;
    return size;
  }

 private:
  HANDLE output_;
  TerminalSize size_;
  TerminalDisplay::Clock::time_point last_check_{};
};

// Where the console that passes sequences on has counted its cursor to, it is moved back to the
// start of its buffer, long before the buffer's row is full.
constexpr SHORT kCursorHomeColumn = 16000;

void bring_cursor_home_before(HANDLE output, std::string_view frame) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(output, &info) == 0) return;
  if (info.dwCursorPosition.X < kCursorHomeColumn || !begins_with_cursor_placement(frame)) return;
  ::SetConsoleCursorPosition(output, {0, 0});
}

}  // namespace

TtyOutput::TtyOutput(int fd, RunEndCheck run_end_check)
    : fd_(fd), run_end_check_(std::move(run_end_check)) {}

void TtyOutput::write(std::string_view bytes) const {
  if (console_passes_sequences_on()) bring_cursor_home_before(console_handle(fd_), bytes);
  if (waiting_) {
    write_all(fd_, bytes, run_end_check_);
  } else {
    write_within(fd_, bytes, kLastFrameLimit);
  }
}

std::size_t TtyOutput::write_some(std::string_view bytes) const {
  write(bytes);
  return bytes.size();
}

void TtyOutput::after_interruption() const {
  if (run_end_check_) run_end_check_();
}

// Stops do not exist on a console: `stop_by` is never called.
TerminalDisplay make_tty_display(const TtyOutput& output, StopBy) {
  auto watch = std::make_shared<SizeWatch>(console_handle(output.fd()));
  return TerminalDisplay(
      watch->size(), [&output](std::string_view bytes) { output.write(bytes); },
      TerminalDisplay::Clock::now,
      [&output, watch](TerminalDisplay&) -> std::optional<TerminalSize> {
        if (output.run_end_check()) output.run_end_check()();
        return watch->change(TerminalDisplay::Clock::now());
      },
      [&output](std::string_view bytes) { return output.write_some(bytes); });
}

}  // namespace zambro
