// The offsets that the screen layer's faults carry inside its segment (fault_segment::kScreen),
// one per raising operation, so that a fault line names the operation that failed. The text
// screen holds 0010h-00FFh; the keyboard field entry may take 0100h and up.
#pragma once

#include <cstdint>

namespace zambro::screen_fault_site {

inline constexpr std::uint16_t kSetColour = 0x0010;
inline constexpr std::uint16_t kLocate = 0x0020;
inline constexpr std::uint16_t kSetPrintWindow = 0x0030;

}  // namespace zambro::screen_fault_site
