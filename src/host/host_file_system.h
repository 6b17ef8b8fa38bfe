// The file system of the host the program is built for, behind the core's interface: each
// platform's file (file_system_posix.cpp, file_system_win32.cpp) defines the one factory, so
// that the wiring in main names no platform.
#pragma once

#include <memory>

#include "files/file_system.h"
#include "host/run_end_check.h"

namespace zambro {

// The check runs after every call that something from outside interrupted, in the streams the
// file system opens too.
std::unique_ptr<FileSystem> make_host_file_system(RunEndCheck run_end_check);

}  // namespace zambro
