/*
 * Answers from a countdown while one runs, otherwise from the time since the last frame.
 */
#include "host/terminal/frame_pacer.h"

#include <utility>

namespace zambro {

FramePacer::FramePacer(Clock::duration interval, Now now)
    : interval_(interval), now_(std::move(now)) {}

bool FramePacer::frame_due() {
  if (asks_until_clock_read_ > 0) {
    --asks_until_clock_read_;
    return false;
  }
  const bool due = !last_frame_ || now_() - *last_frame_ >= interval_;
  // At 4 asks per read, the next 3 return false above; a yes leaves the countdown at 0.
  if (!due) asks_until_clock_read_ = asks_per_clock_read_ - 1;
  return due;
}

void FramePacer::frame_drawn() {
  last_frame_ = now_();
}

}  // namespace zambro
