// The POSIX file system's queries and opens on any path through a small tree of directories,
// files, links (a loop, a dangling one, one upwards, one to an absolute path) and a pipe: every
// call returns or raises one of the operator's messages, the queries agree with each other and
// with the streams, and only a path through the one foreign link of the tree (another user's
// link in a sticky, world-writable directory, planted when running as root) follows a foreign
// link. An open for writing is closed at once; a file it created is removed again, so the tree
// is the same for every input.
//
// The input is the path: each byte picks a component from a fixed list, or a separator run, so
// that paths with "..", doubled slashes, links in the middle and over-long names are all near.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "fuzz_input.h"
#include "host/posix/file_system_posix.h"
#include "testing/scratch_directory.h"
#include "text/fault.h"

namespace {

using namespace zambro;
namespace fs = std::filesystem;

constexpr std::string_view kPlanted = "planted";

// The tree, made once for the whole run.
struct Tree {
  ScratchDirectory scratch;
  bool has_foreign_link = false;

  Tree() {
    const fs::path root = scratch.path();
    scratch.write("a/b/file", "bytes\n");
    scratch.write("a/other", "");
    fs::create_symlink("loop", root / "loop");
    fs::create_symlink("gone", root / "a/dangling");
    fs::create_symlink("..", root / "a/b/up");
    fs::create_symlink("/dev/null", root / "null");
    fs::create_directory_symlink("a/b", root / "dir");
    ::mkfifo((root / "pipe").c_str(), 0600);
    fs::create_directory(root / "shared");
    fs::permissions(root / "shared", fs::perms::all | fs::perms::sticky_bit);
    fs::create_symlink("../a/other", root / "shared" / kPlanted);
    has_foreign_link = ::lchown((root / "shared" / kPlanted).c_str(), 65534, 65534) == 0;
  }
};

constexpr std::array<std::string_view, 16> kComponents = {
    "a",   "b",    "file",   "other",  "loop", "dangling", "up",      "null",
    "dir", "pipe", "shared", kPlanted, "..",   ".",        "missing", "A"};

std::string path_from(FuzzInput& input, const std::string& root) {
  std::string path = input.byte() % 2 == 0 ? root + "/" : "";
  while (!input.empty()) {
    const std::uint8_t pick = input.byte();
    if (pick >= 0xF0) {
      path.append(static_cast<std::size_t>(pick - 0xEF), '/');
    } else if (pick >= 0xE0) {
      path.append(static_cast<std::size_t>(pick - 0xDF) * 40, 'n');  // names near NAME_MAX
    } else {
      if (!path.empty() && !path.ends_with('/')) path += '/';
      path.append(kComponents[pick % kComponents.size()]);
    }
  }
  return path;
}

bool is_operator_message(std::string_view message) {
  for (const std::string_view known :
       {fault_text::kFileNotFound, fault_text::kPathNotFound, fault_text::kBadFileName,
        fault_text::kPathFileAccessError, fault_text::kPermissionDenied, fault_text::kDiskFull,
        fault_text::kDeviceUnavailable, fault_text::kTooManyFiles, fault_text::kDeviceIoError}) {
    if (message == known) return true;
  }
  return false;
}

template <typename Operation>
void check_faults(Operation operation) {
  try {
    operation();
  } catch (const Fault& fault) {
    FUZZ_CHECK(is_operator_message(fault.message()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Tree tree;
  static const std::string kRoot = tree.scratch.path().string();
  // Relative paths start in the tree.
  static const bool kInTree = ::chdir(kRoot.c_str()) == 0;
  FUZZ_CHECK(kInTree);
  FuzzInput input(data, size);
  const std::string path = path_from(input, kRoot);
  PosixFileSystem files;

  const FileKind kind = files.kind(path);
  const std::optional<FileIdentity> identity = files.identity(path);
  FUZZ_CHECK((kind == FileKind::kMissing) == !identity.has_value());
  if (files.follows_foreign_link(path)) {
    FUZZ_CHECK(tree.has_foreign_link && path.find(kPlanted) != std::string::npos);
  }
  if (tree.has_foreign_link && path == kRoot + "/shared/" + std::string(kPlanted)) {
    FUZZ_CHECK(files.follows_foreign_link(path));
  }

  check_faults([&] {
    std::unique_ptr<InputStream> in = files.open_for_reading(path);
    FUZZ_CHECK(identity && in->identity() == *identity);
    FUZZ_CHECK(kind != FileKind::kDirectory);
    in->close();
  });
  // A missing name is opened for writing only where no link would create its target elsewhere.
  struct stat entry {};
  const bool names_nothing = ::lstat(path.c_str(), &entry) != 0;
  if (kind == FileKind::kRegular || (kind == FileKind::kMissing && names_nothing)) {
    check_faults([&] {
      std::unique_ptr<OutputStream> out = files.open_for_writing(path);
      FUZZ_CHECK(!out->is_terminal());
      FUZZ_CHECK(out->position() == 0);
      FUZZ_CHECK(files.identity(path) == out->identity());
      out->close();
      if (kind == FileKind::kMissing) ::unlink(path.c_str());
    });
  }
  return 0;
}
