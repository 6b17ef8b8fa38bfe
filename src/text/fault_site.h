// The offsets that the text layer's faults carry inside its segment (fault_segment::kText), one
// per raising operation, so that a fault line names the operation that failed.
#pragma once

#include <cstdint>

namespace zambro::text_fault_site {

inline constexpr std::uint16_t kConcatenate = 0x0010;
inline constexpr std::uint16_t kPad = 0x0020;
inline constexpr std::uint16_t kFill = 0x0030;
inline constexpr std::uint16_t kLeftPart = 0x0040;
inline constexpr std::uint16_t kRightPart = 0x0050;
inline constexpr std::uint16_t kStringLength = 0x0060;
inline constexpr std::uint16_t kOutOfMemory = 0x0070;
inline constexpr std::uint16_t kToNumber = 0x0080;
inline constexpr std::uint16_t kRoundToInteger = 0x0090;

}  // namespace zambro::text_fault_site
