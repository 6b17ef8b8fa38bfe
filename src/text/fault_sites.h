// Every location at which the text layer raises a fault, one per raising operation, in the text
// layer's segment. A fault line names the operation by this address, so the values never change
// once shipped; a new operation takes an offset of its own and joins kAll below.
#pragma once

#include <array>

#include "text/fault.h"

namespace zambro::text_fault_site {

inline constexpr FaultLocation kConcatenate = {fault_segment::kText, 0x0010};
inline constexpr FaultLocation kPad = {fault_segment::kText, 0x0020};
inline constexpr FaultLocation kFill = {fault_segment::kText, 0x0030};
inline constexpr FaultLocation kStringLength = {fault_segment::kText, 0x0060};
inline constexpr FaultLocation kOutOfMemory = {fault_segment::kText, 0x0070};
inline constexpr FaultLocation kToNumber = {fault_segment::kText, 0x0080};
// 0040h, 0050h and 0090h belonged to operations since removed. They stay free, so that an
// address from an older fault line never names a different operation.

inline constexpr std::array kAll = {kConcatenate,  kPad,         kFill,
                                    kStringLength, kOutOfMemory, kToNumber};
static_assert(all_distinct(kAll), "two text operations share a fault location");
static_assert(all_in_segment(kAll, fault_segment::kText), "a text fault outside its segment");

}  // namespace zambro::text_fault_site
