// The fault of a check whose second reading of a file finds other contents than the run read:
// its findings would be about a file nobody compared. It concerns the file as opened and the
// first line found changed.
#pragma once

#include <string>

#include "app/run/fault_sites.h"
#include "text/fault.h"

namespace zambro {

inline constexpr std::string_view kFileChangedText = "the file changed since the run read it";

// `member` is the member of the file read, for a list read from a packet.
// REQUIRES: line >= 1
[[noreturn]] inline void throw_file_changed(const std::string& opened, long line,
                                            std::string_view member = {}) {
  Fault fault(kFileChangedText, app_fault_site::kFileChanged);
  fault.concern(opened, member);
  fault.at_line(line);
  throw fault;
}

}  // namespace zambro
