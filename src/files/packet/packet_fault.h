// How the packet reader raises its faults: each is explained for the note on standard error,
// by the words of the raising code where it knows more (which member, which record), else by
// its site's plain words from the packet registry.
#pragma once

#include <string_view>

#include "text/fault.h"

namespace zambro {

// Throws the Fault `message` (the screen's text) at `site`, explained by `words`, or by the
// site's plain words when `words` is empty.
[[noreturn]] void fail_packet(std::string_view message, FaultLocation site,
                              std::string_view words = {});

}  // namespace zambro
