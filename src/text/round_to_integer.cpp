#include "text/round_to_integer.h"

#include <cmath>

#include "text/fault.h"
#include "text/fault_site.h"

namespace zambro {

double round_half_even(double x) {
  const double magnitude = std::fabs(x);
  const double below = std::floor(magnitude);
  // Exact: below lies between magnitude / 2 and magnitude (or is 0), so no bit is lost.
  const double fraction = magnitude - below;
  const bool below_is_odd = std::fmod(below, 2.0) == 1.0;
  const bool round_up = fraction > 0.5 || (fraction == 0.5 && below_is_odd);
  return std::copysign(round_up ? below + 1.0 : below, x);
}

std::int16_t round_to_integer(double x) {
  const double rounded = round_half_even(x);
  // Written so that NaN, which fails every comparison, faults too.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
    throw Fault(fault_text::kOverflow, {fault_segment::kText, text_fault_site::kRoundToInteger});
  }
  return static_cast<std::int16_t>(rounded);
}

}  // namespace zambro
