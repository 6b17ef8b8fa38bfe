// For unit tests that read files kept on the real disk (the project's fixture lists, the sample
// lists beside the repository) through the in-memory file system: the disk file's bytes are
// copied in once, so the code under test never touches the disk and the test keeps the memory
// file system's control over reads and faults.
#pragma once

#include <filesystem>
#include <string_view>

#include "testing/memory_file_system.h"

namespace zambro {

// Adds the bytes of `disk_path` as the file `path`, as MemoryFileSystem::add_file does.
// Throws std::runtime_error when the disk file cannot be read, so that a missing fixture fails
// the test by its name instead of loading as an empty list.
void add_file_from_disk(MemoryFileSystem& files, const std::filesystem::path& disk_path,
                        std::string_view path);

}  // namespace zambro
