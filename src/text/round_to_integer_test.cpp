/*
 * Checks round_half_even against tables of inputs and expected doubles, first around ties and
 * small values, then up to and past 2^52, where doubles have no fraction left. NaN is tested apart
 * from the tables.
 */
#include "text/round_to_integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zambro {
namespace {

TEST(RoundHalfEvenTest, NearestWithTiesToEven) {
  struct Case {
    double x;
    double expected;
  };
  // A tie depends on the whole part: 65534.5 has the even 65534 and stays there, 65535.5 has the
  // odd 65535 and goes up to 65536. 0.49999999999999994 is the double just below 0.5, which adding
  // 0.5 and cutting off would wrongly round to 1.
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
      {65534.5, 65534},
      {65535.5, 65536},
      {-32768.5, -32768},
  };
  // -0.5 gives -0.0, which compares equal to 0, so the sign of a zero result is not checked.
  for (const Case& c : cases) EXPECT_EQ(round_half_even(c.x), c.expected) << c.x;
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
  // NaN equals nothing, itself included, so it needs isnan instead of a table row.
  EXPECT_TRUE(std::isnan(round_half_even(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace zambro
