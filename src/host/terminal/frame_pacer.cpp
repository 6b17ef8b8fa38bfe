#include "host/terminal/frame_pacer.h"

#include <utility>

namespace zambro {

FramePacer::FramePacer(Clock::duration interval, Now now)
    : interval_(interval), now_(std::move(now)) {}

bool FramePacer::frame_due() const {
  return !last_frame_ || now_() - *last_frame_ >= interval_;
}

void FramePacer::frame_drawn() {
  last_frame_ = now_();
}

}  // namespace zambro
