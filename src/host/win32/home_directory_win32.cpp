// On Windows the running user's home is the profile directory (USERPROFILE), with "/" between
// its components as the path mapping joins them. Another user's profile is not known to a
// program without that user's rights, so "~user" names a home only for the running user.
#include "host/home_directory.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>

#include "host/win32/wide_text_win32.h"
#include "text/ascii.h"

namespace zambro {
namespace {

std::string environment_variable(const wchar_t* name) {
  const wchar_t* const value = ::_wgetenv(name);
  return value != nullptr ? to_utf8(value) : std::string();
}

}  // namespace

std::optional<std::string> home_directory_of(const std::string& user_name) {
  if (!user_name.empty() &&
      !equal_ignoring_ascii_case(user_name, environment_variable(L"USERNAME"))) {
    return std::nullopt;
  }
  std::string home = environment_variable(L"USERPROFILE");
  if (home.empty()) return std::nullopt;
  std::replace(home.begin(), home.end(), '\\', '/');
  return home;
}

}  // namespace zambro
