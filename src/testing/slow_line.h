// A slow terminal for tests: a buffer of `capacity` bytes in front of a reader that shows
// `bytes_per_second` of them a second, as a pseudo-terminal drained by a slow line is. The test
// moves its clock by hand and gives the time with every call; the bytes shown come out in order
// through `show`, so that a terminal emulator can be fed what the reader has seen so far.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace zambro {

class SlowLine {
 public:
  using Clock = std::chrono::steady_clock;
  using Show = std::function<void(std::string_view)>;

  SlowLine(std::size_t capacity, double bytes_per_second, Show show)
      : capacity_(capacity), bytes_per_second_(bytes_per_second), show_(std::move(show)) {}

  // Takes at `now` what fits in the buffer, as a write that does not wait; answers how much.
  std::size_t offer(Clock::time_point now, std::string_view bytes) {
    drain_until(now);
    const std::size_t taken = std::min(bytes.size(), capacity_ - std::min(capacity_, held_.size()));
    held_.append(bytes.substr(0, taken));
    return taken;
  }
  // Takes every byte at `now`, as a write that waits would in the end; the buffer may overfill.
  void write(Clock::time_point now, std::string_view bytes) {
    drain_until(now);
    held_.append(bytes);
  }
  // The bytes taken and not yet shown at `now`.
  std::size_t held(Clock::time_point now) {
    drain_until(now);
    return held_.size();
  }
  // The reader shows everything still held.
  void show_all() {
    show_(held_);
    held_.clear();
  }

 private:
  void drain_until(Clock::time_point now) {
    // An idle reader saves up nothing: it shows bytes only as they come.
    if (held_.empty()) {
      credit_ = 0;
      at_ = now;
      return;
    }
    credit_ += bytes_per_second_ * std::chrono::duration<double>(now - at_).count();
    at_ = now;
    const auto shown = std::min(held_.size(), static_cast<std::size_t>(credit_));
    credit_ -= static_cast<double>(shown);
    show_(std::string_view(held_).substr(0, shown));
    held_.erase(0, shown);
  }

  std::size_t capacity_;
  double bytes_per_second_;
  Show show_;
  std::string held_;
  double credit_ = 0;
  Clock::time_point at_{};
};

}  // namespace zambro
