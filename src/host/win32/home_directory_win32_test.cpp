// The home directory on Windows, from the profile variables, and "~" typed before a name.
#include "host/home_directory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "files/path_mapping.h"
#include "host/win32/file_system_win32.h"
#include "testing/scratch_directory.h"

namespace zambro {
namespace {

// Sets a variable for one test and puts back what was there. "" removes it.
class ScopedWideVariable {
 public:
  ScopedWideVariable(const wchar_t* name, const wchar_t* value) : name_(name) {
    // The old value is copied before the variable is set, since _wputenv_s may invalidate the
    // pointer that _wgetenv gave; saved_ stays empty when there was none.
    if (const wchar_t* old = ::_wgetenv(name)) saved_ = old;
    ::_wputenv_s(name, value);
  }
  ~ScopedWideVariable() { ::_wputenv_s(name_, saved_ ? saved_->c_str() : L""); }
  ScopedWideVariable(const ScopedWideVariable&) = delete;
  ScopedWideVariable& operator=(const ScopedWideVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object, as a literal does.
  const wchar_t* name_;
  std::optional<std::wstring> saved_;
};

TEST(HomeDirectoryWin32, IsTheRunningUsersProfile) {
  const ScopedWideVariable profile(L"USERPROFILE", L"C:\\Users\\Sysop \u00e9");
  const ScopedWideVariable user(L"USERNAME", L"Sysop");
  // Each backslash has become "/", and the UTF-16 letter 00E9 the two UTF-8 bytes C3 A9.
  const std::string home = "C:/Users/Sysop \xc3\xa9";
  EXPECT_EQ(home_directory_of(""), home);
  // User names are compared without regard to ASCII case, so "SYSOP" is the running user "Sysop".
  EXPECT_EQ(home_directory_of("SYSOP"), home);
  EXPECT_EQ(home_directory_of("guest"), std::nullopt);
}

TEST(HomeDirectoryWin32, WithoutAProfileThereIsNone) {
  // Setting "" removes the variable, so the lookup finds no value and gives no home.
  const ScopedWideVariable profile(L"USERPROFILE", L"");
  EXPECT_EQ(home_directory_of(""), std::nullopt);
}

TEST(HomeDirectoryWin32, ATypedTildeLeadsIntoTheProfile) {
  // Declared before the variable, so it is destroyed after USERPROFILE has its old value back.
  ScratchDirectory profile_directory;
  profile_directory.write("bbs/LOCAL.DAT", "local");
  const ScopedWideVariable profile(L"USERPROFILE", profile_directory.path().wstring().c_str());
  Win32FileSystem files;
  const std::string native = native_path_for_opening(files, "~\\BBS\\local.dat");
  const auto in = files.open_for_reading(native);
  std::string bytes(16, '\0');
  bytes.resize(in->read(bytes.data(), bytes.size()));
  EXPECT_EQ(bytes, "local");
}

}  // namespace
}  // namespace zambro
