// The existence probe: does a regular file of this typed name exist? It opens nothing, writes
// nothing, never throws and never asks the operator anything.
//
// Wildcards ("*", "?") in the last component match entries of its directory without regard to
// ASCII case; in other components they are literal. Only regular files count: directories,
// devices, pipes and sockets do not, so a name such as /dev/zero or a named pipe can never make
// the program wait or read forever. Hidden, read-only and unreadable files count. The name is
// used as it stands, trailing blanks included.
#pragma once

#include <string_view>

#include "files/file_system.h"
#include "files/path_name.h"

namespace zambro {

// True when at least one regular file matches `name`; false otherwise, also for the empty name,
// a drive prefix and a byte that no open would accept (holds_unopenable_byte, path_mapping.h):
// a control byte in a typed name, a NUL in any.
bool file_exists(FileSystem& fs, const PathName& name);
inline bool file_exists(FileSystem& fs, std::string_view typed) {
  return file_exists(fs, PathName::typed(typed));
}

}  // namespace zambro
