#include "host/terminal/drain_estimate.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/slow_line.h"

namespace zambro {
namespace {

using std::chrono::milliseconds;
using Clock = DrainEstimate::Clock;

TEST(DrainEstimateTest, UntilARefusalItDrainsAtTheAssumedRate) {
  DrainEstimate estimate;
  const Clock::time_point start{};
  EXPECT_EQ(estimate.queued(start), 0);
  estimate.record(start, 2800, 2800);  // half a second of the assumed rate
  EXPECT_DOUBLE_EQ(estimate.queued(start), 2800);
  EXPECT_DOUBLE_EQ(estimate.queued(start + milliseconds(250)), 1400);
  EXPECT_DOUBLE_EQ(estimate.queued(start + milliseconds(500)), 0);
  EXPECT_DOUBLE_EQ(estimate.queued(start + milliseconds(900)), 0);

  estimate.record(start + milliseconds(250), 560, 560);  // on top of what is left
  EXPECT_DOUBLE_EQ(estimate.queued(start + milliseconds(250)), 1960);
  EXPECT_DOUBLE_EQ(estimate.bytes_per_second(), DrainEstimate::kAssumedBytesPerSecond);
}

struct LineCase {
  std::size_t capacity;
  double bytes_per_second;
};

// A writer that offers a frame every 16 ms whatever the line holds keeps the line full: the
// estimate must find the line's rate from what it takes, and what it holds.
TEST(DrainEstimateTest, AFullLineShowsItsRateAndWhatItHolds) {
  for (const LineCase c : {LineCase{4096, 300}, LineCase{20480, 2000}, LineCase{20480, 5000},
                           LineCase{65536, 1000}, LineCase{16384, 20000}}) {
    SCOPED_TRACE(testing::Message() << c.capacity << " bytes at " << c.bytes_per_second << "/s");
    SlowLine line(c.capacity, c.bytes_per_second, [](std::string_view) {});
    DrainEstimate estimate;
    const std::string frame(700, 'x');
    std::string rest;
    Clock::time_point now{};
    bool refused = false;
    for (int tick = 0; tick < 250; ++tick) {
      now += milliseconds(16);
      if (rest.empty()) rest = frame;
      const std::size_t taken = line.offer(now, rest);
      estimate.record(now, rest.size(), taken);
      refused = refused || taken < rest.size();
      rest.erase(0, taken);
    }
    ASSERT_TRUE(refused);
    EXPECT_NEAR(estimate.bytes_per_second(), c.bytes_per_second, c.bytes_per_second * 0.05);
    const double held = static_cast<double>(line.held(now));
    EXPECT_NEAR(estimate.queued(now), held, held * 0.05 + 16e-3 * c.bytes_per_second);
  }
}

TEST(DrainEstimateTest, ALineThatTakesNothingIsStoppedAndKeepsItsRate) {
  DrainEstimate estimate;
  Clock::time_point now{};
  estimate.record(now, 4000, 4000);
  for (int tick = 0; tick < 100; ++tick) {
    now += milliseconds(16);
    estimate.record(now, 700, 0);
  }
  EXPECT_DOUBLE_EQ(estimate.bytes_per_second(), DrainEstimate::kAssumedBytesPerSecond);
}

// Each spell of being full is measured afresh: a line that got faster is not held to the rate
// it had, nor one that got slower.
TEST(DrainEstimateTest, EachSpellOfBeingFullMeasuresTheRateAfresh) {
  DrainEstimate estimate;
  Clock::time_point now{};
  for (const double rate : {1000.0, 3000.0, 400.0}) {
    SCOPED_TRACE(rate);
    SlowLine line(8192, rate, [](std::string_view) {});
    for (int tick = 0; tick < 100; ++tick) {
      now += milliseconds(16);
      const std::string frame(1000, 'x');
      estimate.record(now, frame.size(), line.offer(now, frame));
    }
    EXPECT_NEAR(estimate.bytes_per_second(), rate, rate * 0.05);
    // The writer waits until the estimate is empty, and a fresh line starts empty too.
    while (estimate.queued(now) > 0) now += milliseconds(16);
    estimate.record(now, 100, 100);
  }
}

}  // namespace
}  // namespace zambro
