// Every location at which the text layer raises a fault, one per raising operation, in the text
// layer's segment. A fault line names the operation by this address, so the values never change
// once shipped; a new operation takes an offset of its own and joins kAll and kPlainWords below.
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
// What went wrong at each site, for the note on standard error. Memory running out says it all
// in its own text.
inline constexpr std::array kPlainWords = {
    SitePlainWords{kConcatenate, "a text would be longer than 32,767 characters"},
    SitePlainWords{kPad, "a text is wider than the column it must fill"},
    SitePlainWords{kFill, "a run of characters would be longer than 32,767 characters"},
    SitePlainWords{kStringLength, "a text would need more than 32,767 characters"},
    SitePlainWords{kOutOfMemory, "out of memory"},
    SitePlainWords{kToNumber, "a number is too large or does not suit its type mark"},
};

static_assert(all_distinct(kAll), "two text operations share a fault location");
static_assert(every_site_has_words(kAll, kPlainWords), "a text fault without plain words");
static_assert(all_in_segment(kAll, fault_segment::kText), "a text fault outside its segment");

}  // namespace zambro::text_fault_site
