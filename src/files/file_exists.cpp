#include "files/file_exists.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "files/path_mapping.h"
#include "files/wildcard_pattern.h"

namespace zambro {
namespace {

constexpr int kYes = -1;
constexpr int kNo = 0;

bool any_regular_file_matches(FileSystem& fs, const NativeName& name) {
  const std::vector<std::string> entries = fs.list_directory(name.directory_path());
  return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
    return matches_wildcards(name.last, entry) &&
           fs.kind(name.directory + entry) == FileKind::kRegular;
  });
}

}  // namespace

int FileExists(FileSystem& fs, std::string_view name) {
  if (name.empty()) return kNo;
  // A control byte could never be opened; a NUL would even cut the name short on this host.
  if (std::any_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; })) return kNo;
  const std::optional<NativeName> native = map_directory_part(fs, name);
  if (!native || native->last.empty()) return kNo;
  if (has_wildcards(native->last)) return any_regular_file_matches(fs, *native) ? kYes : kNo;
  const std::string path =
      native->directory + look_up_component(fs, native->directory, native->last);
  return fs.kind(path) == FileKind::kRegular ? kYes : kNo;
}

}  // namespace zambro
