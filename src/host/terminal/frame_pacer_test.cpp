#include "host/terminal/frame_pacer.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

using std::chrono::milliseconds;

TEST(FramePacerTest, AFrameIsDueFirstAndThenOncePerInterval) {
  FramePacer::Clock::time_point now{};
  FramePacer pacer(milliseconds(16), [&] { return now; });
  EXPECT_TRUE(pacer.frame_due());
  pacer.frame_drawn();
  EXPECT_FALSE(pacer.frame_due());
  now += milliseconds(15);
  EXPECT_FALSE(pacer.frame_due());
  now += milliseconds(1);
  EXPECT_TRUE(pacer.frame_due());
  EXPECT_TRUE(pacer.frame_due()) << "asking does not take the frame";
}

TEST(FramePacerTest, TheIntervalCountsFromTheLastFrameDrawn) {
  FramePacer::Clock::time_point now{};
  FramePacer pacer(milliseconds(16), [&] { return now; });
  pacer.frame_drawn();
  now += milliseconds(10);
  pacer.frame_drawn();  // a frame that had to go out early, such as before a key wait
  now += milliseconds(10);
  EXPECT_FALSE(pacer.frame_due());
  now += milliseconds(6);
  EXPECT_TRUE(pacer.frame_due());
}

}  // namespace
}  // namespace zambro
