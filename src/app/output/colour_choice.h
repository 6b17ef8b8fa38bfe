// Whether the lines written to one output stream are coloured, as compilers and git decide it:
// --color=always colours wherever the lines go; --color=never never does; --color=auto (the
// default) colours only a stream that is a terminal able to take escape sequences, and only
// when the user has not asked for no colour. NO_COLOR set to anything but "" asks for none
// (no-color.org), and so does a TERM that names no terminal for escape sequences ("dumb",
// empty, unset: what the line mode takes for such a terminal too). An explicit --color=always
// overrides both, as it does in the tools that honour NO_COLOR.
//
// The choice is a pure function of its facts: the driver reads the environment and asks the
// host whether the stream is a terminal, so that every case is a unit test without one.
#pragma once

#include <optional>
#include <string_view>

namespace zambro {

enum class ColourWhen { kAuto, kAlways, kNever };

struct ColourFacts {
  // NO_COLOR and TERM as the environment holds them; nullopt when unset.
  std::optional<std::string_view> no_color;
  std::optional<std::string_view> term;
  bool is_terminal = false;
};

bool use_colour(ColourWhen when, const ColourFacts& facts);

}  // namespace zambro
