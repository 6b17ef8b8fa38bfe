// Any text either gives a finite number or one of the two faults the conversion documents; what
// follows a number, or blanks before it, never changes it; rounding that number, or any double
// at all, gives the nearest integer, a tie going to the even one.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/byte_string.h"
#include "text/fault.h"
#include "text/round_to_integer.h"
#include "text/to_number.h"

namespace {

using zambro::Fault;
namespace fault_text = zambro::fault_text;

// The value, or the fault message, of one conversion.
struct Outcome {
  std::optional<double> value;
  std::string fault;
  bool operator==(const Outcome& other) const {
    if (fault != other.fault || value.has_value() != other.value.has_value()) return false;
    // Compared as bits: -0 and 0 must not pass for each other.
    return !value ||
           std::bit_cast<std::uint64_t>(*value) == std::bit_cast<std::uint64_t>(*other.value);
  }
};

Outcome convert(std::string_view text) {
  try {
    const double value = zambro::to_number(text);
    FUZZ_CHECK(std::isfinite(value));
    return {value, {}};
  } catch (const Fault& fault) {
    FUZZ_CHECK(fault.message() == fault_text::kOverflow ||
               fault.message() == fault_text::kTypeMismatch);
    return {std::nullopt, std::string(fault.message())};
  }
}

void check_rounding(double x) {
  const double rounded = zambro::round_half_even(x);
  if (!std::isfinite(x)) {
    // NaN stays NaN and an infinity stays itself.
    FUZZ_CHECK(std::isnan(x) ? std::isnan(rounded) : rounded == x);
    return;
  }
  FUZZ_CHECK(std::trunc(rounded) == rounded);
  FUZZ_CHECK(std::fabs(rounded - x) <= 0.5);
  // A tie goes to the even neighbour.
  if (std::fabs(rounded - x) == 0.5) FUZZ_CHECK(std::fmod(rounded, 2.0) == 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data),
                              size > zambro::kMaxStringLength ? zambro::kMaxStringLength : size);
  const Outcome outcome = convert(text);
  if (outcome.value) check_rounding(*outcome.value);

  // A comma can continue no number and is no type mark, so it ends any number the text holds.
  FUZZ_CHECK(convert(std::string(text) + ",") == outcome);
  FUZZ_CHECK(convert(" " + std::string(text)) == outcome);

  if (size >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    check_rounding(raw);
  }
  return 0;
}
