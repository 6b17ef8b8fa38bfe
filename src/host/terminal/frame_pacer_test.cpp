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

// Between two clock reads the pacer answers that no frame is due, however far the clock has
// moved; the read after them lets the frame out. A frame due is answered at every ask.
TEST(FramePacerTest, AsksBetweenClockReadsFindNoFrameDue) {
  FramePacer::Clock::time_point now{};
  int clock_reads = 0;
  FramePacer pacer(milliseconds(16), [&] {
    ++clock_reads;
    return now;
  });
  pacer.set_asks_per_clock_read(4);
  pacer.frame_drawn();
  EXPECT_FALSE(pacer.frame_due());
  now += milliseconds(16);
  const int reads_before = clock_reads;
  for (int ask = 1; ask <= 3; ++ask) EXPECT_FALSE(pacer.frame_due()) << "ask " << ask;
  EXPECT_EQ(clock_reads, reads_before);
  EXPECT_TRUE(pacer.frame_due());
  EXPECT_TRUE(pacer.frame_due()) << "a frame due is not skipped";
  pacer.frame_drawn();
  EXPECT_FALSE(pacer.frame_due());
  now += milliseconds(16);
  EXPECT_FALSE(pacer.frame_due()) << "the asks after a no start again";
}

}  // namespace
}  // namespace zambro
