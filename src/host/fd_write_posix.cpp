#include "host/fd_write.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zambro {
namespace {

using Clock = std::chrono::steady_clock;

// Between two looks at the run-end check while the fd would block: a signal that arrives just
// before poll(2) starts does not interrupt it, so the wait must end by itself soon after.
constexpr int kWaitSliceMs = 100;

void run(const RunEndCheck& run_end_check) {
  if (!run_end_check) return;
  const int error_number = errno;
  run_end_check();
  errno = error_number;
}

// Waits until fd takes bytes again, for at most `wait_ms`.
void wait_writable(int fd, int wait_ms) {
  pollfd writable{fd, POLLOUT, 0};
  ::poll(&writable, 1, wait_ms);
}

}  // namespace

int write_all_or_errno(int fd, std::string_view bytes, const RunEndCheck& run_end_check) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      if (!bytes.empty()) run(run_end_check);  // a signal shows only as the short count
    } else if (written < 0 && errno == EINTR) {
      run(run_end_check);
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_writable(fd, kWaitSliceMs);
      run(run_end_check);
    } else {
      const int error_number = written < 0 ? errno : EIO;
      run(run_end_check);
      return error_number;
    }
  }
  return 0;
}

void write_all(int fd, std::string_view bytes, const RunEndCheck& run_end_check) {
  (void)write_all_or_errno(fd, bytes, run_end_check);
}

void write_within(int fd, std::string_view bytes, std::chrono::milliseconds limit) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return;
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const Clock::time_point deadline = Clock::now() + limit;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) break;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    wait_writable(fd, static_cast<int>(left.count()));
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, flags);
}

}  // namespace zambro
