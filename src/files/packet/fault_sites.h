// Every location at which the packet reader raises a fault, one per raising operation. The
// reader is part of the files layer and raises its faults in that layer's segment, at offsets
// 0100h-01FFh, which the files layer's own registry leaves to it. A fault line names the
// operation by this address, so the values never change once shipped; a new operation takes an
// offset of its own and joins kAll and kPlainWords below.
#pragma once

#include <array>
#include <span>

#include "files/fault_sites.h"
#include "text/fault.h"

namespace zambro::packet_fault_site {

// The packet's directory names no CONTROL.DAT at its root (a reply packet holds none).
inline constexpr FaultLocation kNoControlFile = {fault_segment::kFiles, 0x0101};
// More than one member of the packet is named CONTROL.DAT.
inline constexpr FaultLocation kControlFileTwice = {fault_segment::kFiles, 0x0102};
// CONTROL.DAT is encrypted.
inline constexpr FaultLocation kEncrypted = {fault_segment::kFiles, 0x0103};
// CONTROL.DAT is compressed by a method other than storing or deflating.
inline constexpr FaultLocation kCompressionMethod = {fault_segment::kFiles, 0x0104};
// No end record of a ZIP directory where the packet should end.
inline constexpr FaultLocation kNoDirectory = {fault_segment::kFiles, 0x0105};
// The end records or the directory's entries contradict themselves or the file.
inline constexpr FaultLocation kDirectoryDamaged = {fault_segment::kFiles, 0x0106};
// A record that the directory places beyond the end of the file.
inline constexpr FaultLocation kBeyondEnd = {fault_segment::kFiles, 0x0107};
// The packet is one part of an archive split over several disks.
inline constexpr FaultLocation kSplitArchive = {fault_segment::kFiles, 0x0108};
// The local header of CONTROL.DAT is missing where the directory places it.
inline constexpr FaultLocation kLocalHeader = {fault_segment::kFiles, 0x0109};
// The compressed bytes of CONTROL.DAT do not inflate.
inline constexpr FaultLocation kCompressedData = {fault_segment::kFiles, 0x010A};
// CONTROL.DAT holds more or fewer bytes than the directory says.
inline constexpr FaultLocation kMemberSize = {fault_segment::kFiles, 0x010B};
// The bytes of CONTROL.DAT do not match the CRC-32 that the directory gives.
inline constexpr FaultLocation kCrc = {fault_segment::kFiles, 0x010C};

inline constexpr std::array kAll = {
    kNoControlFile, kControlFileTwice, kEncrypted,  kCompressionMethod,
    kNoDirectory,   kDirectoryDamaged, kBeyondEnd,  kSplitArchive,
    kLocalHeader,   kCompressedData,   kMemberSize, kCrc,
};
// What went wrong at each site, for the note on standard error when the raising code could say
// nothing more exact; it names the member it reads, which is CONTROL.DAT.
inline constexpr std::array kPlainWords = {
    SitePlainWords{kNoControlFile, "the packet holds no CONTROL.DAT"},
    SitePlainWords{kControlFileTwice, "the packet holds more than one CONTROL.DAT"},
    SitePlainWords{kEncrypted, "CONTROL.DAT is encrypted, which zambro cannot read"},
    SitePlainWords{kCompressionMethod,
                   "CONTROL.DAT is compressed by a method that zambro cannot read"},
    SitePlainWords{kNoDirectory, "the packet is cut short: the directory at its end is missing"},
    SitePlainWords{kDirectoryDamaged, "the packet is damaged: its directory is not sound"},
    SitePlainWords{kBeyondEnd, "the packet is damaged: its directory points past its end"},
    SitePlainWords{kSplitArchive, "the packet is one part of an archive split over several disks"},
    SitePlainWords{kLocalHeader,
                   "the packet is damaged: CONTROL.DAT is not where its directory "
                   "says"},
    SitePlainWords{kCompressedData, "the packet is damaged: CONTROL.DAT does not inflate"},
    SitePlainWords{kMemberSize,
                   "the packet is damaged: CONTROL.DAT is not as long as its directory says"},
    SitePlainWords{kCrc, "the packet is damaged: CONTROL.DAT does not match its CRC-32"},
};

// True when no location of `ours` is also one of `theirs`: two registries of one segment must
// not share an address.
constexpr bool none_shared(std::span<const FaultLocation> ours,
                           std::span<const FaultLocation> theirs) {
  for (const FaultLocation& location : ours) {
    for (const FaultLocation& other : theirs) {
      if (location == other) return false;
    }
  }
  return true;
}

static_assert(all_distinct(kAll), "two packet operations share a fault location");
static_assert(every_site_has_words(kAll, kPlainWords), "a packet fault without plain words");
static_assert(all_in_segment(kAll, fault_segment::kFiles), "a packet fault outside its segment");
static_assert(none_shared(kAll, files_fault_site::kAll),
              "a packet fault shares its location with a files operation");

}  // namespace zambro::packet_fault_site
