// For tests: a fresh directory that the test works in. It becomes the current directory (the
// report is always written there) and is removed, with all it holds, at the end of the test.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zambro {

class ScratchDirectory {
 public:
  ScratchDirectory() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "zambro-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A CONTROL.DAT with the given count line and pairs (number line, name line), CR LF line ends.
inline std::string control_file(std::string_view count_text,
                                std::initializer_list<std::pair<std::string_view, std::string_view>> pairs,
                                std::string_view line_end = "\r\n") {
  std::string text;
  for (std::string_view line : {"BBS", "City", "Phone", "Sysop", "0,ID", "Date", "User", "", "0", "0"}) {
    text.append(line).append(line_end);
  }
  text.append(count_text).append(line_end);
  for (const auto& [number, name] : pairs) text.append(number).append(line_end).append(name).append(line_end);
  for (std::string_view line : {"WELCOME", "NEWS", "GOODBYE"}) text.append(line).append(line_end);
  return text;
}

}  // namespace zambro
