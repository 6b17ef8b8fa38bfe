// Where a user's home directory is, as a shell finds it for "~" and "~user": for the user who
// runs the program the HOME variable when it is set and not empty, else the password database's
// entry for the real user id; for a named user that user's entry. The answer is the host's own
// path, unchecked: a home that does not exist is still where "~" leads.
#pragma once

#include <optional>
#include <string>

namespace zambro {

// The home directory of `user_name` (a login name), or of the running user when it is empty.
// nullopt when the user is not known or no home is recorded for them.
std::optional<std::string> home_directory_of(const std::string& user_name);

}  // namespace zambro
