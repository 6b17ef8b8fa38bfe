/*
 * Decides whether a name leads to an input by querying the file system, opening nothing. The
 * directory part is mapped to native form first; the last component is then either matched as a
 * pattern against the directory's entries or looked up and classified by input_standing(). Only
 * the second way accepts pipes, so only it takes account of where the keys come from.
 */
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
    // The pattern is tried first, so kind() is asked only about entries whose names match.
    return matches_wildcards(name.last, entry) &&
           fs.kind(name.directory + entry) == FileKind::kRegular;
  });
}

// Compares identities, not spellings, so a link to standard input is recognised too; a pipe
// serving only as an output does not match.
bool is_standard_input(FileSystem& fs, const std::string& native_path) {
  const std::optional<FileIdentity> identity = fs.identity(native_path);
  if (!identity) return false;
  const std::vector<StandardStream> streams = fs.standard_streams();
  return std::any_of(streams.begin(), streams.end(), [&](const StandardStream& stream) {
    return stream.is_input && stream.identity == *identity;
  });
}

}  // namespace

InputStanding input_standing(FileSystem& fs, const std::string& native_path,
                             StandardInput standard_input) {
  switch (fs.kind(native_path)) {
    case FileKind::kRegular:
      return InputStanding::kInput;
    case FileKind::kPipe:
      return standard_input == StandardInput::kKeys && is_standard_input(fs, native_path)
                 ? InputStanding::kKeys
                 : InputStanding::kInput;
    case FileKind::kDirectory:
      return InputStanding::kDirectory;
    case FileKind::kOther:
      return InputStanding::kOther;
    case FileKind::kMissing:
      break;
  }
  return InputStanding::kMissing;
}

bool file_exists(FileSystem& fs, const PathName& given, StandardInput standard_input) {
  const std::string_view name = given.bytes();
  if (name.empty()) return false;
  if (holds_unopenable_byte(given)) return false;
  const std::optional<NativeName> native = map_directory_part(fs, given);
  if (!native || native->last.empty()) return false;
  if (has_wildcards(native->last)) return any_regular_file_matches(fs, *native);
  // The look-up settles the spelling on disk: "control.dat" finds CONTROL.DAT.
  const std::string path =
      native->directory + look_up_component(fs, native->directory, native->last);
  return input_standing(fs, path, standard_input) == InputStanding::kInput;
}

}  // namespace zambro
