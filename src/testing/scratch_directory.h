// A fresh directory on the real disk for one test, removed with all it holds when the test is
// done, even when the test took permissions away inside it. For the tests that need a real disk:
// the host's own and the runs of the whole program.
//
// The constructor throws std::runtime_error when no directory can be made, so a test never
// works in a directory it does not own. become_current() makes it the current directory until
// the destructor puts the previous one back, for code that writes relative to it (the report).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zambro {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void become_current();

  // Names are relative to the directory; missing directories on the way are made.
  void write(const std::string& name, std::string_view bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  void make_directory(const std::string& name) const;

 private:
  std::filesystem::path path_;
  std::optional<std::filesystem::path> previous_current_;
};

// A whole file's bytes, "" when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace zambro
