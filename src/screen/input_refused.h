// Thrown by a key source that reads unattended input when a line typed into a field holds what
// the field cannot take: nobody hears the beep, so typing on would open another file than the
// one named. It is not a fault: the caller shows the message, ends the run and exits 3.
#pragma once

#include <string>

namespace zambro {

struct InputRefused {
  std::string message;  // "input line 2: U+65E5 is not in code page 437"
};

}  // namespace zambro
