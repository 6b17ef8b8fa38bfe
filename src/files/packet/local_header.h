// A member's local header: the record just before its data, where the directory's entry points.
// Only its length is taken from it (its name's and extra field's lengths are its own, not the
// directory's); the sizes and the CRC-32 come from the directory, since a writer that streamed
// the member (general-purpose flag bit 3) left them at zero here.
#pragma once

#include <cstdint>

#include "files/packet/archive_bytes.h"
#include "files/packet/zip_directory.h"

namespace zambro {

// Where the data of `entry` begins in the file. Its local header and all its compressed bytes
// must lie before the directory, which starts at `directory_start`; a header that is missing
// or data that would run into the directory is the fault that the packet is damaged.
std::uint64_t member_data_offset(ArchiveBytes& bytes, const ZipEntry& entry,
                                 std::uint64_t directory_start);

}  // namespace zambro
