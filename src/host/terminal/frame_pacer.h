// Frame pacing: a display that draws on every change would send a terminal thousands of frames
// a second while the report's rows scroll by. The pacer lets a change draw at most once per
// interval; the display draws at once anyway when the screen must be complete (before a key
// wait, at the end), and the changes in between coalesce into the next frame.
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

  // True when no frame has gone out yet or the interval has passed since the last one.
  bool frame_due() const;
  // A frame goes out now.
  void frame_drawn();

 private:
  Clock::duration interval_;
  Now now_;
  std::optional<Clock::time_point> last_frame_;
};

}  // namespace zambro
