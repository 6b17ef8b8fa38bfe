// How a file that the run reads becomes the bytes it reads: the file's own, or, for a file that
// is an archive, those of one member of it (a conference list that came in a QWK packet is the
// packet's CONTROL.DAT). The channels and the second readings take the opener of their file, so
// that every reading of one file goes through the same decision.
#pragma once

#include <memory>
#include <string>

#include "files/file_system.h"

namespace zambro {

struct OpenedInput {
  std::unique_ptr<InputStream> stream;
  // The member read, as the archive spells it; empty when the stream is the file's own bytes.
  std::string member;
};

using InputOpener = OpenedInput (*)(FileSystem& files, const std::string& native_path);

// The file's own bytes: the configuration, and every file in a build without the packet reader.
inline OpenedInput open_file_itself(FileSystem& files, const std::string& native_path) {
  return {files.open_for_reading(native_path), {}};
}

}  // namespace zambro
