/*
 * Reads NO_COLOR and TERM afresh on each call, keeping an unset variable apart from one that is
 * set but empty.
 */
#include "host/colour_environment.h"

#include <cstdlib>

namespace zambro {
namespace {

std::optional<std::string> environment_value(const char* name) {
  const char* const value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

ColourEnvironment colour_environment() {
  return {environment_value("NO_COLOR"), environment_value("TERM")};
}

}  // namespace zambro
