#include "text/round_to_integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "testing/fault_testing.h"

namespace zambro {
namespace {

TEST(RoundToIntegerTest, NearestWithTiesToEven) {
  struct Case {
    double x;
    int expected;
  };
  const Case cases[] = {
      {0.0, 0},
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {4.5, 4},
      {5.5, 6},
      {0.5, 0},
      {-0.5, 0},
      {1.5, 2},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {0.49999999999999994, 0},
      {-0.49999999999999994, 0},
      {2.5000000000000004, 3},
      {1e-300, 0},
      {32767.4, 32767},
      {32766.5, 32766},
      {-32767.5, -32768},
      {-32768.5, -32768},
      {-32768.4, -32768},
  };
  for (const Case& c : cases) EXPECT_EQ(round_to_integer(c.x), c.expected) << c.x;
}

TEST(RoundToIntegerTest, OutsideTheIntegerRangeOverflows) {
  const double cases[] = {
      32767.5,
      40000.0,
      -32768.51,
      -32769.0,
      1e300,
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
  };
  for (double x : cases) {
    const auto fault = fault_raised_by([x] { round_to_integer(x); });
    ASSERT_TRUE(fault.has_value()) << x;
    EXPECT_EQ(fault->message(), "Overflow") << x;
    EXPECT_EQ(fault->location().segment, fault_segment::kText);
  }
}

TEST(RoundHalfEvenTest, WorksBeyondTheIntegerRange) {
  struct Case {
    double x;
    double expected;
  };
  const Case cases[] = {
      {40000.5, 40000.0},
      {40001.5, 40002.0},
      {-1e10 - 0.5, -1e10},
      {4503599627370495.5, 4503599627370496.0},  // the largest doubles with a fraction
      {4503599627370494.5, 4503599627370494.0},
      {9007199254740994.0, 9007199254740994.0},
      {1e300, 1e300},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) EXPECT_EQ(round_half_even(c.x), c.expected) << c.x;
  EXPECT_TRUE(std::isnan(round_half_even(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace zambro
