// Every location at which the app layer raises a fault, one per raising operation, in the app
// layer's segment. A fault line names the operation by this address, so the values never change
// once shipped; a new operation takes an offset of its own and joins kAll and kPlainWords below.
#pragma once

#include <array>

#include "text/fault.h"

namespace zambro::app_fault_site {

// Memory ran out somewhere in the comparison outside the layers that report it themselves.
inline constexpr FaultLocation kOutOfMemory = {fault_segment::kApp, 0x0001};

// A file the check read a second time no longer holds what the run read in it.
inline constexpr FaultLocation kFileChanged = {fault_segment::kApp, 0x0002};

inline constexpr std::array kAll = {kOutOfMemory, kFileChanged};
// What went wrong at each site, for the note on standard error. Memory running out says it all
// in its own text.
inline constexpr std::array kPlainWords = {
    SitePlainWords{kOutOfMemory, "out of memory"},
    SitePlainWords{kFileChanged, "the file changed since the run read it"},
};

static_assert(all_distinct(kAll), "two app operations share a fault location");
static_assert(every_site_has_words(kAll, kPlainWords), "an app fault without plain words");
static_assert(all_in_segment(kAll, fault_segment::kApp), "an app fault outside its segment");

}  // namespace zambro::app_fault_site
