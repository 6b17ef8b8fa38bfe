#include "files/file_exists.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "files/path_mapping.h"
#include "files/wildcard_pattern.h"

namespace zambro {
namespace {

bool any_regular_file_matches(FileSystem& fs, const NativeName& name) {
  const std::vector<std::string> entries = fs.list_directory(name.directory_path());
  return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
    return matches_wildcards(name.last, entry) &&
           fs.kind(name.directory + entry) == FileKind::kRegular;
  });
}

}  // namespace

bool file_exists(FileSystem& fs, const PathName& given) {
  const std::string_view name = given.bytes();
  if (name.empty()) return false;
  if (holds_unopenable_byte(given)) return false;
  const std::optional<NativeName> native = map_directory_part(fs, given);
  if (!native || native->last.empty()) return false;
  if (has_wildcards(native->last)) return any_regular_file_matches(fs, *native);
  const std::string path =
      native->directory + look_up_component(fs, native->directory, native->last);
  return fs.kind(path) == FileKind::kRegular;
}

}  // namespace zambro
