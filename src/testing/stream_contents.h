// For tests: every byte that a stream yields, as a string to compare.
#pragma once

#include <cstddef>
#include <string>

#include "files/file_system.h"

namespace zambro {

// Reads `stream` to its end, `ask` bytes a read.
// REQUIRES: ask > 0
inline std::string stream_contents(InputStream& stream, std::size_t ask = std::size_t{64} * 1024) {
  std::string bytes;
  std::string buffer(ask, '\0');
  while (const std::size_t got = stream.read(buffer.data(), buffer.size())) {
    bytes.append(buffer, 0, got);
  }
  return bytes;
}

}  // namespace zambro
