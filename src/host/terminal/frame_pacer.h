// Frame pacing: a display that draws on every change would send a terminal thousands of frames
// a second while the report's rows scroll by. The pacer lets a change draw at most once per
// interval; the display draws at once anyway when the screen must be complete (before a key
// wait, at the end), and the changes in between coalesce into the next frame, drawn from the
// grid as it then stands.
//
// A report row asks whether a frame is due, thousands of times per interval. Between frames the
// pacer may answer no to all but one in every few asks without reading the clock
// (set_asks_per_clock_read): a frame then falls due at most that many asks late.
//
// It reads the clock it is given, never a global one, so that tests set the time by hand.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace zambro {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  FramePacer(Clock::duration interval, Now now);

  // True when no frame has gone out yet or the interval has passed since the last one. After
  // an answer of no, the next asks_per_clock_read - 1 asks are answered no without the clock.
  bool frame_due();
  // A frame goes out now.
  void frame_drawn();
  // Until this is called every ask reads the clock. REQUIRES: asks >= 1
  void set_asks_per_clock_read(int asks) { asks_per_clock_read_ = asks; }

 private:
  Clock::duration interval_;
  Now now_;
  std::optional<Clock::time_point> last_frame_;
  int asks_per_clock_read_ = 1;
  // Asks still answered no without reading the clock.
  int asks_until_clock_read_ = 0;
};

}  // namespace zambro
