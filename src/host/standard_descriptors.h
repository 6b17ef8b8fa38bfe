// The three standard descriptors (input, output, error) as the program relies on them: each is
// open. A parent may start the program with one of them closed (`zambro <&-`); then the next
// descriptor the program opens would take its number, so that a signal pipe would be read as
// the keyboard, or the report would be written where the screen goes.
#pragma once

namespace zambro {

// Opens /dev/null for reading on each of the descriptors 0, 1 and 2 that is closed: a closed
// input reads as an empty one, and a write to a closed output fails as it did (EBADF), only the
// number is taken. Descriptors that are open are left as they are.
// REQUIRES: called first in main, before anything opens a descriptor.
void open_closed_standard_descriptors();

}  // namespace zambro
