/*
 * Checks home_directory_of against the password entry of the real user id, with HOME replaced for
 * the length of a scope, so that the expected answers fit whoever runs the tests.
 */
#include "host/home_directory.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "testing/scoped_environment_variable.h"

namespace zambro {
namespace {

// The password database's entry of the user running the tests, looked up the plain way.
const passwd& running_user() {
  const passwd* const entry = ::getpwuid(::getuid());
  if (entry == nullptr) throw std::runtime_error("the running user has no password entry");
  return *entry;
}

TEST(HomeDirectory, TheRunningUsersIsHomeWhenSetElseTheirEntrys) {
  // Copied before the calls below, since getpwuid returns static storage that a later lookup may
  // overwrite.
  const std::string recorded = running_user().pw_dir;
  struct Case {
    const char* label;
    std::optional<std::string> home;
    std::string expected;
  };
  // An empty HOME counts as unset, so the last two cases share one answer.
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
  const passwd& user = running_user();
  EXPECT_EQ(home_directory_of(user.pw_name), std::string(user.pw_dir));
  // An unknown name must not fall back on HOME, which is still set here.
  EXPECT_EQ(home_directory_of("no-such-user-of-zambro"), std::nullopt);
}

}  // namespace
}  // namespace zambro
