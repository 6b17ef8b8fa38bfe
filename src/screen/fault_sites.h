// Every location at which the screen layer raises a fault, one per raising operation, in the
// screen layer's segment. A fault line names the operation by this address, so the values never
// change once shipped; a new operation takes an offset of its own and joins kAll and kPlainWords
// below. The text
// screen holds 0010h-00FFh; the keyboard field entry may take 0100h and up.
#pragma once

#include <array>

#include "text/fault.h"

namespace zambro::screen_fault_site {

inline constexpr FaultLocation kSetColour = {fault_segment::kScreen, 0x0010};
inline constexpr FaultLocation kLocate = {fault_segment::kScreen, 0x0020};
inline constexpr FaultLocation kSetPrintWindow = {fault_segment::kScreen, 0x0030};

inline constexpr std::array kAll = {kSetColour, kLocate, kSetPrintWindow};
// What went wrong at each site, for the note on standard error.
inline constexpr std::array kPlainWords = {
    SitePlainWords{kSetColour, "a colour outside the screen's colours"},
    SitePlainWords{kLocate, "a position outside the screen"},
    SitePlainWords{kSetPrintWindow, "a print window outside the screen"},
};

static_assert(all_distinct(kAll), "two screen operations share a fault location");
static_assert(every_site_has_words(kAll, kPlainWords), "a screen fault without plain words");
static_assert(all_in_segment(kAll, fault_segment::kScreen), "a screen fault outside its segment");

}  // namespace zambro::screen_fault_site
