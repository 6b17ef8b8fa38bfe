#include "host/fd_write.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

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

// Makes fd non-blocking while it lives and gives it its flags back, also when the run-end check
// throws: the open file may be the shell's too.
class NonBlockingFor {
 public:
  explicit NonBlockingFor(int fd) : fd_(fd), flags_(::fcntl(fd, F_GETFL)) {
    if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0) ::fcntl(fd_, F_SETFL, flags_ | O_NONBLOCK);
  }
  ~NonBlockingFor() {
    if (flags_ >= 0 && (flags_ & O_NONBLOCK) == 0) ::fcntl(fd_, F_SETFL, flags_);
  }
  NonBlockingFor(const NonBlockingFor&) = delete;
  NonBlockingFor& operator=(const NonBlockingFor&) = delete;
  bool ok() const { return flags_ >= 0; }

 private:
  int fd_;
  int flags_;
};

}  // namespace

int write_all_or_errno(int fd, std::string_view bytes, const RunEndCheck& run_end_check) {
  // A signal that comes after the last look and before a blocking write(2) starts would not
  // interrupt it: a reader that never reads would then hold the run for ever. Non-blocking,
  // the write waits in slices and looks between them.
  const std::optional<NonBlockingFor> non_blocking =
      run_end_check ? std::optional<NonBlockingFor>(std::in_place, fd) : std::nullopt;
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

std::size_t write_some(int fd, std::string_view bytes, const RunEndCheck& run_end_check) {
  const NonBlockingFor non_blocking(fd);
  if (!non_blocking.ok()) return bytes.size();
  std::size_t taken = 0;
  while (taken < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + taken, bytes.size() - taken);
    if (written > 0) {
      taken += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      run(run_end_check);
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;
    } else {
      taken = bytes.size();
      run(run_end_check);
    }
  }
  return taken;
}

}  // namespace zambro
