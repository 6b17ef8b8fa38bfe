#include "host/home_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace zambro {
namespace {

// getpwnam_r and getpwuid_r write the entry's strings into a buffer of the caller's; the size
// the system suggests is a hint only, so the buffer grows while it is too small.
template <typename Lookup>
std::optional<std::string> home_of_entry(Lookup lookup) {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  constexpr std::size_t kMaxBuffer = std::size_t{1} << 20;
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error_number = lookup(entry, buffer, found);
    if (error_number == ERANGE && buffer.size() < kMaxBuffer) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error_number != 0 || found == nullptr || found->pw_dir == nullptr ||
        *found->pw_dir == '\0') {
      return std::nullopt;
    }
    return std::string(found->pw_dir);
  }
}

}  // namespace

std::optional<std::string> home_directory_of(const std::string& user_name) {
  if (user_name.empty()) {
    const char* const home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::string(home);
    const uid_t user = ::getuid();
    return home_of_entry([user](passwd& entry, std::vector<char>& buffer, passwd*& found) {
      return ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found);
    });
  }
  return home_of_entry([&user_name](passwd& entry, std::vector<char>& buffer, passwd*& found) {
    return ::getpwnam_r(user_name.c_str(), &entry, buffer.data(), buffer.size(), &found);
  });
}

}  // namespace zambro
