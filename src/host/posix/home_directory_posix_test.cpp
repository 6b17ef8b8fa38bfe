#include "host/home_directory.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "testing/scoped_environment_variable.h"

namespace zambro {
namespace {

// The password database's entry of the user running the tests, looked up the plain way; a
// container may run the tests as a user id without one.
struct RunningUser {
  std::string name;
  std::optional<std::string> home;  // nullopt for no entry or an empty home field
};

std::optional<RunningUser> running_user() {
  const passwd* const entry = ::getpwuid(::getuid());
  if (entry == nullptr) return std::nullopt;
  RunningUser user{entry->pw_name, std::nullopt};
  if (entry->pw_dir != nullptr && *entry->pw_dir != '\0') user.home = entry->pw_dir;
  return user;
}

TEST(HomeDirectory, TheRunningUsersIsHomeWhenSetElseTheirEntrys) {
  const std::optional<RunningUser> user = running_user();
  const std::optional<std::string> recorded = user ? user->home : std::nullopt;
  struct Case {
    const char* label;
    std::optional<std::string> home;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"HOME set", "/scratch/elsewhere", "/scratch/elsewhere"},
      {"HOME may name no directory", "relative/home", "relative/home"},
      {"HOME empty", "", recorded},
      {"HOME unset", std::nullopt, recorded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ScopedEnvironmentVariable home("HOME", c.home);
    EXPECT_EQ(home_directory_of(""), c.expected);
  }
}

TEST(HomeDirectory, ANamedUsersComesFromTheirEntryWhateverHomeSays) {
  const ScopedEnvironmentVariable home("HOME", "/scratch/elsewhere");
  EXPECT_EQ(home_directory_of("no-such-user-of-zambro"), std::nullopt);
  const std::optional<RunningUser> user = running_user();
  if (!user) GTEST_SKIP() << "the running user has no entry in the password database";
  EXPECT_EQ(home_directory_of(user->name), user->home);
}

}  // namespace
}  // namespace zambro
