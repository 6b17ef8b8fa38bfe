// What the choice of colour for a standard stream is made from on this host: the environment's
// say (NO_COLOR, TERM), read the same everywhere, and whether the stream shows colour codes as
// colour. The choice itself is the core's (app/output/colour_choice.h); the driver hands it these
// facts.
#pragma once

#include <optional>
#include <string>

namespace zambro {

struct ColourEnvironment {
  // nullopt when unset.
  std::optional<std::string> no_color;
  std::optional<std::string> term;
};

ColourEnvironment colour_environment();

// Whether fd is a terminal that shows SGR colour codes as colour.
bool shows_colour_codes(int fd);

}  // namespace zambro
