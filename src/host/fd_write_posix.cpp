#include "host/fd_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zambro {

int write_all_or_errno(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{fd, POLLOUT, 0};
      ::poll(&writable, 1, -1);
    } else {
      return written < 0 ? errno : EIO;
    }
  }
  return 0;
}

void write_all(int fd, std::string_view bytes) {
  (void)write_all_or_errno(fd, bytes);
}

}  // namespace zambro
