/*
 * Only a terminal gets colour codes: isatty returns 0 for a pipe or a regular file.
 */
#include "host/colour_environment.h"

#include <unistd.h>

namespace zambro {

bool shows_colour_codes(int fd) {
  return ::isatty(fd) == 1;
}

}  // namespace zambro
