// Thrown by the field entry when the keys run out (input from a pipe or a file ended) before
// anything at all was typed into the field: the entry can never complete, so the run ends.
// It is not a fault: the caller says "Input ended before all paths were entered" and exits 3.
#pragma once

namespace zambro {

struct InputEnded {};

}  // namespace zambro
