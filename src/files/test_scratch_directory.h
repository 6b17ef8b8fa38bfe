// For tests: a fresh directory that is the current directory while a test runs, removed after.
// Relative names in a test then name files in it alone.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace zambro::testing {

// The current directory belongs to the whole process, so tests on this fixture must not run side
// by side in threads of one process.
class ScratchDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "zambro-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable string; afterwards pattern holds the
    // name of the created directory.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    std::filesystem::current_path(scratch_);
  }
  void TearDown() override {
    // Leaves the directory before it is removed, so the process is not left in a deleted one.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    // A test may have taken away its own access to the directory; without it remove_all could not
    // list or delete the entries.
    std::filesystem::permissions(scratch_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(scratch_, ignored);
  }

  static void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
  }
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as "", the same as an empty one.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void make_directory(const std::string& path) { std::filesystem::create_directories(path); }

  const std::filesystem::path& scratch() const { return scratch_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path scratch_;
};

}  // namespace zambro::testing
