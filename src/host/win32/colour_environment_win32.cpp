// A console is never taken for a terminal that shows colour codes: the lines are written after
// the run, when the console has its own modes back, and a console without virtual-terminal
// processing (which is its mode unless a program sets it) shows the codes as text. --color=always
// still colours, for a terminal program that reads the output through a pipe.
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

bool shows_colour_codes(int /*fd*/) {
  return false;
}

}  // namespace zambro
