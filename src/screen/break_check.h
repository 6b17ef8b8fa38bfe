// A break typed while the program works and no field waits for keys: the key source is asked
// without waiting, and a break ends the run as one typed into a field does. The keys typed
// ahead are dropped, "*Break*" is written at the print position and Broken is thrown; the
// caller ends the run with the key wait.
#pragma once

#include "screen/key_source.h"
#include "screen/text_screen.h"

namespace zambro {

// Returns when no break is pending.
void check_for_break(TextScreen& screen, KeySource& keys);

}  // namespace zambro
