// The existence probe: does an input file of this typed name exist? It opens nothing, writes
// nothing, never throws and never asks the operator anything.
//
// Wildcards ("*", "?") in the last component match entries of its directory without regard to
// ASCII case; in other components they are literal. Regular files count, and so does a pipe
// named by itself (a named pipe, /dev/stdin, the /dev/fd/63 of a shell's `<(...)`): the run reads
// a pipe once, whole, and serves every later reading from that copy (pipe_copies.h). Standard
// input does not count while the run reads its keys from it (the paths it types), which a list
// would take from it. Directories, devices and sockets never count, so a name such as /dev/zero
// can never make the program read forever; nor does a pipe that a wildcard matches, so that a
// pattern never leads to a pipe. Hidden, read-only and unreadable files count. The name is used
// as it stands, trailing blanks included.
#pragma once

#include <string>
#include <string_view>

#include "files/file_system.h"
#include "files/path_name.h"

namespace zambro {

// Whether standard input is free to be read as an input, or the run reads its keys from it.
enum class StandardInput { kFree, kKeys };

// What a native path stands for as an input: one the run may read, or why it is none.
enum class InputStanding {
  kInput,
  kMissing,
  kDirectory,
  kKeys,   // standard input, where the keys come from
  kOther,  // a device or a socket
};

InputStanding input_standing(FileSystem& fs, const std::string& native_path,
                             StandardInput standard_input);

// True when at least one input file matches `name`; false otherwise, also for the empty name,
// a drive prefix and a byte that no open would accept (holds_unopenable_byte, path_mapping.h):
// a control byte in a typed name, a NUL in any.
bool file_exists(FileSystem& fs, const PathName& name,
                 StandardInput standard_input = StandardInput::kFree);
inline bool file_exists(FileSystem& fs, std::string_view typed,
                        StandardInput standard_input = StandardInput::kFree) {
  return file_exists(fs, PathName::typed(typed), standard_input);
}

}  // namespace zambro
