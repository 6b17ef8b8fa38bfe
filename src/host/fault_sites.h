// Every location at which the host layer raises a fault, one per raising operation, in the host
// layer's segment. The operations are those of any host's file system, so that a fault line
// names the same address for the same failure on every platform. A fault line names the
// operation by this address, so the values never change once shipped; a new operation takes an
// offset of its own and joins kAll and kPlainWords below.
#pragma once

#include <array>

#include "text/fault.h"

namespace zambro::host_fault_site {

inline constexpr FaultLocation kOpenForReading = {fault_segment::kHost, 0x0001};
inline constexpr FaultLocation kOpenForWriting = {fault_segment::kHost, 0x0002};
inline constexpr FaultLocation kRead = {fault_segment::kHost, 0x0003};
inline constexpr FaultLocation kWrite = {fault_segment::kHost, 0x0004};
inline constexpr FaultLocation kTruncate = {fault_segment::kHost, 0x0005};
inline constexpr FaultLocation kClose = {fault_segment::kHost, 0x0006};
inline constexpr FaultLocation kSeek = {fault_segment::kHost, 0x0007};

inline constexpr std::array kAll = {kOpenForReading, kOpenForWriting, kRead, kWrite,
                                    kTruncate,       kClose,          kSeek};
// What failed at each site, for the note on standard error when the system gave no reason of
// its own; its reason ("Permission denied") says more and comes first.
inline constexpr std::array kPlainWords = {
    SitePlainWords{kOpenForReading, "the system would not open the file for reading"},
    SitePlainWords{kOpenForWriting, "the system would not open the file for writing"},
    SitePlainWords{kRead, "the system could not read the file"},
    SitePlainWords{kWrite, "the system could not write the file"},
    SitePlainWords{kTruncate, "the system could not cut the file back"},
    SitePlainWords{kClose, "the system could not close the file"},
    SitePlainWords{kSeek, "the system could not move to another place in the file"},
};

static_assert(all_distinct(kAll), "two host operations share a fault location");
static_assert(every_site_has_words(kAll, kPlainWords), "a host fault without plain words");
static_assert(all_in_segment(kAll, fault_segment::kHost), "a host fault outside its segment");

}  // namespace zambro::host_fault_site
