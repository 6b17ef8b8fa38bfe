// Every location at which the screen layer raises a fault, one per raising operation, in the
// screen layer's segment. A fault line names the operation by this address, so the values never
// change once shipped; a new operation takes an offset of its own and joins kAll below. The text
// screen holds 0010h-00FFh; the keyboard field entry may take 0100h and up.
#pragma once

#include <array>

#include "text/fault.h"

namespace zambro::screen_fault_site {

inline constexpr FaultLocation kSetColour = {fault_segment::kScreen, 0x0010};
inline constexpr FaultLocation kLocate = {fault_segment::kScreen, 0x0020};
inline constexpr FaultLocation kSetPrintWindow = {fault_segment::kScreen, 0x0030};

inline constexpr std::array kAll = {kSetColour, kLocate, kSetPrintWindow};
static_assert(all_distinct(kAll), "two screen operations share a fault location");
static_assert(all_in_segment(kAll, fault_segment::kScreen), "a screen fault outside its segment");

}  // namespace zambro::screen_fault_site
