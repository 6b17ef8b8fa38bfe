// A Windows program may start without a standard handle (a GUI parent, a service). The C
// runtime's descriptor then leads nowhere, and a write to it would fail with no system reason.
#include "host/standard_descriptors.h"

#include <fcntl.h>
#include <io.h>

namespace zambro {

void open_closed_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::_get_osfhandle(fd) != -1 && ::_get_osfhandle(fd) != -2) continue;
    // Read-only, so that a write to a missing output still fails and can be reported.
    const int opened = ::_open("NUL", _O_RDONLY | _O_BINARY);
    if (opened < 0 || opened == fd) continue;
    ::_dup2(opened, fd);
    ::_close(opened);
  }
}

}  // namespace zambro
