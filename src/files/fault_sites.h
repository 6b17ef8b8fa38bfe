// Every location at which the files layer raises a fault, one per raising operation, in the
// files layer's segment. A fault line names the operation by this address, so the values never
// change once shipped; a new operation takes an offset of its own and joins kAll and
// kPlainWords below. The channel table holds 0001h-000Fh; name mapping, line reading and line
// writing follow. 0100h-01FFh belong to the packet reader, in its own registry
// (files/packet/fault_sites.h), which checks that it shares no address with this one.
#pragma once

#include <array>

#include "text/fault.h"

namespace zambro::files_fault_site {

// The channel table's own checks (channel number, open state, direction), by operation.
inline constexpr FaultLocation kChannelOpenForReading = {fault_segment::kFiles, 0x0001};
inline constexpr FaultLocation kChannelOpenForWriting = {fault_segment::kFiles, 0x0002};
inline constexpr FaultLocation kChannelReadLine = {fault_segment::kFiles, 0x0003};
inline constexpr FaultLocation kChannelEndOfFileTest = {fault_segment::kFiles, 0x0004};
inline constexpr FaultLocation kChannelWrite = {fault_segment::kFiles, 0x0005};
// 0006h belonged to an operation since removed. It stays free, so that an address from an older
// fault line never names a different operation.

// A typed name that cannot be opened.
inline constexpr FaultLocation kPathForOpening = {fault_segment::kFiles, 0x0010};
// Reading past the end, or a line beyond the string limit.
inline constexpr FaultLocation kReadLine = {fault_segment::kFiles, 0x0020};
// A medium that took fewer bytes than written.
inline constexpr FaultLocation kWriteOut = {fault_segment::kFiles, 0x0030};
// A file that a write must not reach: an input, a terminal, a foreign link's target.
inline constexpr FaultLocation kWriteTarget = {fault_segment::kFiles, 0x0040};
// A file that another run holds locked while it writes it.
inline constexpr FaultLocation kWriteLocked = {fault_segment::kFiles, 0x0050};
// A pipe given as an input that holds more than its copy may (pipe_copies.h).
inline constexpr FaultLocation kPipeCopy = {fault_segment::kFiles, 0x0060};

inline constexpr std::array kAll = {
    kChannelOpenForReading, kChannelOpenForWriting, kChannelReadLine, kChannelEndOfFileTest,
    kChannelWrite,          kPathForOpening,        kReadLine,        kWriteOut,
    kWriteTarget,           kWriteLocked,           kPipeCopy,
};
// What went wrong at each site, for the note on standard error, unless the raising code or its
// caller says more exactly (which name, which line was due).
inline constexpr std::array kPlainWords = {
    SitePlainWords{kChannelOpenForReading, "the channel cannot be opened for reading"},
    SitePlainWords{kChannelOpenForWriting, "the channel cannot be opened for writing"},
    SitePlainWords{kChannelReadLine, "the channel is not open for reading"},
    SitePlainWords{kChannelEndOfFileTest, "the channel is not open for reading"},
    SitePlainWords{kChannelWrite, "the channel is not open for writing"},
    SitePlainWords{kPathForOpening, "the name cannot be opened"},
    SitePlainWords{kReadLine, "the file ends where another line is due"},
    SitePlainWords{kWriteOut, "the medium took fewer bytes than were written"},
    SitePlainWords{kWriteTarget, "the file must not be written"},
    SitePlainWords{kWriteLocked, "another run is writing the file"},
    SitePlainWords{kPipeCopy, "the pipe holds more than zambro keeps of a pipe"},
};

static_assert(all_distinct(kAll), "two files operations share a fault location");
static_assert(every_site_has_words(kAll, kPlainWords), "a files fault without plain words");
static_assert(all_in_segment(kAll, fault_segment::kFiles), "a files fault outside its segment");

}  // namespace zambro::files_fault_site
