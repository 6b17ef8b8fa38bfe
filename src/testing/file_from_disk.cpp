/*
 * Copies a whole disk file, byte for byte, into the in-memory file system under a path the caller
 * picks.
 */
#include "testing/file_from_disk.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace zambro {

void add_file_from_disk(MemoryFileSystem& files, const std::filesystem::path& disk_path,
                        std::string_view path) {
  // Binary mode keeps CR LF as it is on every platform.
  std::ifstream in(disk_path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + disk_path.string());
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw std::runtime_error("cannot read " + disk_path.string());
  files.add_file(path, bytes);
}

}  // namespace zambro
