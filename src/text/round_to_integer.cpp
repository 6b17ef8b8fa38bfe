#include "text/round_to_integer.h"

#include <cmath>
#include <cstdint>

namespace zambro {
namespace {
// 2^52: every double from here on is a whole number.
constexpr double kFirstWholeOnly = 4503599627370496.0;
}  // namespace

double round_half_even(double x) {
  const double magnitude = std::fabs(x);
  // From 2^52 on every double is whole, and NaN fails the test: both stay as they are.
  if (!(magnitude < kFirstWholeOnly)) return x;
  // Exact: below 2^52 the conversion only drops the fraction.
  const auto below = static_cast<std::int64_t>(magnitude);
  const double fraction = magnitude - static_cast<double>(below);
  const bool round_up = fraction > 0.5 || (fraction == 0.5 && (below & 1) != 0);
  return std::copysign(static_cast<double>(round_up ? below + 1 : below), x);
}

}  // namespace zambro
