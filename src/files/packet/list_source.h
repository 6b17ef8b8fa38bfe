// Where a conference list's bytes come from: the list file itself, or, when the file's bytes are
// a ZIP archive (a QWK packet as the host sends it), the packet's CONTROL.DAT. Every reading of
// a list opens it here, so that the count, the list, the check and the JSON all read the same
// bytes; the configuration is never read as a packet.
//
// A fault of the packet itself (no CONTROL.DAT, a damaged directory, a CRC-32 that does not
// match: files/packet/fault_sites.h) concerns the packet as a whole, whenever it is raised: no
// member and no line is named with it, since none is at fault. Any other fault while reading
// the member (the host's, or the line reader's) names the member and its line as usual.
#pragma once

#include <string>

#include "files/file_system.h"
#include "files/input_opener.h"

namespace zambro {

// Opens the list at `native_path` (an InputOpener).
OpenedInput open_list_source(FileSystem& files, const std::string& native_path);

}  // namespace zambro
