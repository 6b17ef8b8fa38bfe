// The path mapping's case lookup over any tree of the in-memory file system and any name typed
// or given for it. A looked-up component equals the one asked for but for ASCII case; it is the
// component itself when that exists, else the first entry in byte order of that spelling. The
// path to open is the name's own components in that sense, "\" and "/" alike; it is the name
// itself when that exists as spelt; the probe and the opening agree (a file that the probe finds
// is the regular file that the opening's path leads to); and the path, given again, maps to
// itself. What the mapping refuses is one of the faults it documents.
//
// Input: a count and the tree's entries (each a few bytes picking components and a kind), then
// a byte saying typed or given, then the name, each byte picking a component, a separator or a
// byte of its own.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_exists.h"
#include "files/path_mapping.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "testing/memory_file_system.h"
#include "text/ascii.h"
#include "text/fault.h"

namespace {

using namespace zambro;

// Spellings that differ only in case, and some that only look alike (a blank, a Tab, a letter
// beyond ASCII, which has no case here).
constexpr std::array<std::string_view, 14> kComponents = {
    "a",     "A",     "ab", "aB",  "Ab",   "AB",          "x.dat",
    "X.DAT", "x.Dat", " a", "a\t", "\x1b", "caf\xC3\xA9", "CAF\xC3\x89"};

enum class Kind { kFile, kDirectory, kDangling };

// The tree as set up, by path: every entry and the directories on the way.
class Tree {
 public:
  explicit Tree(MemoryFileSystem& fs) : fs_(fs) {}

  // Adds the entry unless something on its way is no directory or it exists already.
  void add(const std::vector<std::string_view>& components, Kind kind) {
    std::string path;
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
      path.append(components[i]);
      const auto found = kinds_.find(path);
      if (found != kinds_.end() && found->second != Kind::kDirectory) return;
      path += '/';
    }
    path.append(components.back());
    if (kinds_.contains(path)) return;
    path.clear();
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
      path.append(components[i]);
      kinds_[path] = Kind::kDirectory;
      path += '/';
    }
    path.append(components.back());
    kinds_[path] = kind;
    switch (kind) {
      case Kind::kFile:
        fs_.add_file(path, "x");
        return;
      case Kind::kDirectory:
        fs_.add_directory(path);
        return;
      case Kind::kDangling:
        fs_.add_symlink("gone", path);
        return;
    }
  }

  const std::map<std::string, Kind>& kinds() const { return kinds_; }

 private:
  MemoryFileSystem& fs_;
  std::map<std::string, Kind> kinds_;
};

void build_tree(FuzzInput& input, Tree& tree) {
  const int entries = input.in_range(0, 12);
  for (int e = 0; e < entries; ++e) {
    const std::uint8_t shape = input.byte();
    std::vector<std::string_view> components;
    const int depth = shape % 3 + 1;
    for (int d = 0; d < depth; ++d)
      components.push_back(kComponents[input.byte() % kComponents.size()]);
    const Kind kind = shape & 0x40   ? Kind::kDirectory
                      : shape & 0x20 ? Kind::kDangling
                                     : Kind::kFile;
    tree.add(components, kind);
  }
}

std::string name_from(FuzzInput& input) {
  std::string name;
  while (!input.empty() && name.size() < 200) {
    const std::uint8_t pick = input.byte();
    if (pick < 0x40) {
      name += kComponents[pick % kComponents.size()];
    } else if (pick < 0x60) {
      name += pick & 1 ? '\\' : '/';
    } else if (pick < 0x68) {
      name += pick & 1 ? "." : "..";
    } else {
      name += static_cast<char>(input.byte());
    }
  }
  return name;
}

std::vector<std::string_view> components_of(std::string_view path) {
  std::vector<std::string_view> components;
  while (!path.empty()) {
    const std::size_t end = path.find_first_of("\\/");
    if (end != 0) components.push_back(path.substr(0, end));
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return components;
}

bool is_documented_refusal(std::string_view message) {
  for (const std::string_view known :
       {fault_text::kBadFileNameOrNumber, fault_text::kBadFileName, fault_text::kPathNotFound}) {
    if (message == known) return true;
  }
  return false;
}

// The lookup of every component in every directory of the tree, and in the root.
void check_lookups(MemoryFileSystem& fs, const Tree& tree) {
  std::vector<std::string> directories = {""};
  for (const auto& [path, kind] : tree.kinds()) {
    if (kind == Kind::kDirectory) directories.push_back(path + "/");
  }
  for (const std::string& directory : directories) {
    const std::vector<std::string> entries = fs.list_directory(directory.empty() ? "." : directory);
    for (const std::string_view wanted : kComponents) {
      const std::string component(wanted);
      const std::string found = look_up_component(fs, directory, component);
      FUZZ_CHECK(equal_ignoring_ascii_case(found, component));
      const bool exists = std::find(entries.begin(), entries.end(), component) != entries.end();
      if (exists) {
        FUZZ_CHECK(found == component);
        continue;
      }
      std::optional<std::string> first;
      for (const std::string& entry : entries) {
        if (equal_ignoring_ascii_case(entry, component) && (!first || entry < *first)) {
          first = entry;
        }
      }
      FUZZ_CHECK(found == first.value_or(component));
    }
  }
}

void check_opening(MemoryFileSystem& fs, const Tree& tree, const PathName& name) {
  std::string path;
  try {
    path = native_path_for_opening(fs, name);
  } catch (const Fault& fault) {
    FUZZ_CHECK(is_documented_refusal(fault.message()));
    return;
  }
  // The same components, but for case; a component of code page 437 bytes became UTF-8 (é).
  const std::vector<std::string_view> asked = components_of(name.bytes());
  const std::vector<std::string_view> mapped = components_of(path);
  FUZZ_CHECK(asked.size() == mapped.size());
  const bool absolute = name.bytes().front() == '/' || name.bytes().front() == '\\';
  FUZZ_CHECK(path.starts_with('/') == absolute);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    const std::string native =
        name.form() == PathBytes::kNative ? std::string(asked[i]) : fs.native_name(asked[i]);
    FUZZ_CHECK(equal_ignoring_ascii_case(mapped[i], native));
  }
  // Spelt as it exists, the name is opened as it is.
  std::string spelt = absolute ? "/" : "";
  for (std::size_t i = 0; i < mapped.size(); ++i) {
    if (i > 0) spelt += '/';
    spelt += name.form() == PathBytes::kNative ? std::string(asked[i]) : fs.native_name(asked[i]);
  }
  const auto listed = tree.kinds().find(spelt.starts_with('/') ? spelt.substr(1) : spelt);
  if (listed != tree.kinds().end() && listed->second == Kind::kFile) {
    FUZZ_CHECK(components_of(path) == components_of(spelt));
  }
  // The probe and the opening see one file.
  if (file_exists(fs, name) && name.bytes().find_first_of("*?") == std::string::npos) {
    FUZZ_CHECK(fs.kind(path) == FileKind::kRegular);
  }
  // The path it found maps to itself.
  FUZZ_CHECK(native_path_for_opening(fs, PathName::given(path)) == path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  MemoryFileSystem fs;
  fs.translate('\x82', "\xC3\xA9");
  Tree tree(fs);
  try {
    build_tree(input, tree);
  } catch (const std::logic_error&) {
    FUZZ_FAIL("the tree's model let through an entry the file system refuses");
  }
  check_lookups(fs, tree);
  const bool given = input.byte() & 1;
  const std::string name = name_from(input);
  check_opening(fs, tree, given ? PathName::given(name) : PathName::typed(name));
  return 0;
}
