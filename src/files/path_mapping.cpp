#include "files/path_mapping.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/fault_sites.h"
#include "text/ascii.h"
#include "text/fault.h"

namespace zambro {
namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

std::size_t last_separator(std::string_view typed) {
  for (std::size_t i = typed.size(); i > 0; --i) {
    if (is_separator(typed[i - 1])) return i - 1;
  }
  return std::string_view::npos;
}

bool is_dot_component(std::string_view component) {
  return component == "." || component == "..";
}

[[noreturn]] void fail(std::string_view message, std::string_view words) {
  throw Fault(message, files_fault_site::kPathForOpening).explain(words);
}

// "X:" before a name: a drive letter, which not every host has.
bool has_drive_prefix(std::string_view typed) {
  if (typed.size() < 2 || typed[1] != ':') return false;
  const char letter = fold_ascii_case(typed[0]);
  return letter >= 'A' && letter <= 'Z';
}

// Where a name that starts with "~" begins, as in a shell: the tilde prefix runs up to the first
// separator and names a user's home directory, the running user's when nothing follows the "~".
struct HomePrefix {
  std::string directory;                 // the home directory, ending in "/"
  std::optional<std::string_view> rest;  // what follows the separator; nullopt when none does
};

// nullopt when the name does not start with "~" or the user is not known: then the name is
// taken as typed, "~" and all, as a shell leaves it.
std::optional<HomePrefix> home_prefix(FileSystem& fs, std::string_view typed) {
  if (!typed.starts_with('~')) return std::nullopt;
  const std::size_t end = static_cast<std::size_t>(
      std::find_if(typed.begin(), typed.end(), is_separator) - typed.begin());
  std::optional<std::string> home = fs.home_directory(fs.native_name(typed.substr(1, end - 1)));
  if (!home || home->empty()) return std::nullopt;
  while (home->size() > 1 && home->back() == '/') home->pop_back();
  if (home->back() != '/') *home += '/';
  HomePrefix prefix{*std::move(home), std::nullopt};
  if (end < typed.size()) prefix.rest = typed.substr(end + 1);
  return prefix;
}

// The home directory itself as a name: its parent and its last component, which is native
// already and exists or not as it is.
// REQUIRES: directory ends in "/"
NativeName name_of_directory(std::string_view directory) {
  if (directory == "/") return {"/", ""};
  directory.remove_suffix(1);
  const std::size_t slash = directory.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(directory)};
  return {std::string(directory.substr(0, slash + 1)), std::string(directory.substr(slash + 1))};
}

// A component in native bytes.
std::string native_component(FileSystem& fs, PathBytes form, std::string_view component) {
  return form == PathBytes::kNative ? std::string(component) : fs.native_name(component);
}

}  // namespace

std::optional<NativeName> map_directory_part(FileSystem& fs, const PathName& path) {
  std::string_view typed = path.bytes();
  NativeName name;
  if (has_drive_prefix(typed)) {
    if (!fs.has_drive_letters()) return std::nullopt;
    // The drive goes to the host as typed: its letter is read in any case there.
    name.directory.assign(typed.substr(0, 2));
    typed.remove_prefix(2);
  }
  // A name given on the command line was expanded by the shell already, if at all; after a
  // drive a "~" is a name like any other.
  std::optional<HomePrefix> home = path.form() == PathBytes::kCp437 && name.directory.empty()
                                       ? home_prefix(fs, typed)
                                       : std::nullopt;
  if (home && !home->rest) return name_of_directory(home->directory);
  if (home) {
    name.directory = std::move(home->directory);
    typed = *home->rest;
  } else if (!typed.empty() && is_separator(typed.front())) {
    name.directory.push_back('/');  // the root
  }
  const std::size_t split = last_separator(typed);
  if (split == std::string_view::npos) {
    name.last = native_component(fs, path.form(), typed);
    return name;
  }
  std::string_view rest = typed.substr(0, split);
  while (!rest.empty()) {
    const auto end = std::find_if(rest.begin(), rest.end(), is_separator);
    const std::string_view component = rest.substr(0, static_cast<std::size_t>(end - rest.begin()));
    rest.remove_prefix(std::min(rest.size(), component.size() + 1));
    // Doubled separators name no component of their own, as in POSIX paths.
    if (component.empty()) continue;
    name.directory +=
        look_up_component(fs, name.directory, native_component(fs, path.form(), component));
    name.directory += '/';
  }
  name.last = native_component(fs, path.form(), typed.substr(split + 1));
  return name;
}

std::string look_up_component(FileSystem& fs, const std::string& directory,
                              const std::string& component) {
  if (component.empty() || is_dot_component(component)) return component;
  if (fs.kind(directory + component) != FileKind::kMissing) return component;
  const std::vector<std::string> entries = fs.list_directory(directory.empty() ? "." : directory);
  const std::string* best = nullptr;
  for (const std::string& entry : entries) {
    // An entry can be there yet lead nowhere (a dangling link): as typed it still wins.
    if (entry == component) return component;
    if (equal_ignoring_ascii_case(entry, component) && (best == nullptr || entry < *best)) {
      best = &entry;
    }
  }
  return best != nullptr ? *best : component;
}

bool holds_unopenable_byte(const PathName& name) {
  const std::string_view bytes = name.bytes();
  if (name.form() == PathBytes::kNative) return bytes.find('\0') != std::string_view::npos;
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) < 0x20; });
}

std::string native_path_for_opening(FileSystem& fs, const PathName& path) {
  const std::string_view typed = path.bytes();
  if (typed.empty()) fail(fault_text::kBadFileNameOrNumber, "no name was given");
  if (holds_unopenable_byte(path)) {
    fail(fault_text::kBadFileName, "the name holds a control character");
  }
  const std::size_t split = last_separator(typed);
  const std::string_view last = split == std::string_view::npos ? typed : typed.substr(split + 1);
  if (last.find_first_of("*?") != std::string_view::npos) {
    fail(fault_text::kBadFileName, "a wildcard names no single file to open");
  }
  std::optional<NativeName> name = map_directory_part(fs, path);
  if (!name) fail(fault_text::kPathNotFound, kDriveLetterNamesNothing);
  return name->directory + look_up_component(fs, name->directory, name->last);
}

}  // namespace zambro
