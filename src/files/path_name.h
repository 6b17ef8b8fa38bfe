// A path as the run received it, and how its bytes are to be read.
//
// A path typed into a field is code page 437 characters: each of its components becomes native
// bytes only when it is mapped (FileSystem::native_name), and the screen shows it as typed. A
// path given on the command line is already the host's own bytes (UTF-8 here) and is mapped as
// it stands, without that conversion; the screen shows it in code page 437, with "?" for each
// character the code page lacks. Both go through the same lookup (the "\" and "/" separators,
// the ASCII-case-insensitive search of each component; see path_mapping.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace zambro {

enum class PathBytes { kCp437, kNative };

class PathName {
 public:
  PathName() = default;
  static PathName typed(std::string_view cp437) { return {std::string(cp437), PathBytes::kCp437}; }
  static PathName given(std::string_view native);

  const std::string& bytes() const { return bytes_; }
  PathBytes form() const { return form_; }
  // The path in code page 437, as the screen and the messages on it show it.
  const std::string& shown() const { return form_ == PathBytes::kCp437 ? bytes_ : shown_; }

 private:
  PathName(std::string bytes, PathBytes form, std::string shown = {})
      : bytes_(std::move(bytes)), shown_(std::move(shown)), form_(form) {}

  std::string bytes_;
  std::string shown_;  // of a native path; a typed one is shown as it is
  PathBytes form_ = PathBytes::kCp437;
};

}  // namespace zambro
