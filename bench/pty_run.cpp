// pty_run: runs a program on a fresh 80 x 25 pseudo-terminal as an operator would, and tells
// how long it took and how much it sent to the terminal.
//
//   pty_run [--drain=BYTES-PER-SECOND] INPUT-FILE PROGRAM [ARGUMENT...]
//
// With --drain the terminal is a slow one (a poor line): its reader takes at most that many
// bytes a second, so a program that waits for the terminal is held by it.
// The program starts in the current directory on the terminal's slave side. The bytes of
// INPUT-FILE are typed once the first bytes arrive from the program (it has put the terminal
// in raw mode by then, so nothing is echoed or lost). Everything the program writes is read
// and counted, never interpreted. One line goes to standard output:
//
//   first_frame_ms=<time to the first byte> total_ms=<time to exit> bytes=<count>
//   max_rss_kb=<the program's peak resident memory> status=<n>
//
// The exit status is the program's, or 125 when the helper itself failed.
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kHelperFailed = 125;

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool read_file(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void type_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

int exit_status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return kHelperFailed;
}

}  // namespace

// Sleeps until `bytes` read since `start` keep within `rate` bytes a second.
void keep_to_rate(long long bytes, long rate, Clock::time_point start) {
  if (rate <= 0) return;
  const auto due =
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                  static_cast<double>(bytes) / static_cast<double>(rate)));
  std::this_thread::sleep_until(due);
}

int main(int argc, char** argv) {
  long drain_rate = 0;
  if (argc > 1 && std::strncmp(argv[1], "--drain=", 8) == 0) {
    drain_rate = std::strtol(argv[1] + 8, nullptr, 10);
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fputs("usage: pty_run [--drain=BYTES-PER-SECOND] INPUT-FILE PROGRAM [ARGUMENT...]\n",
               stderr);
    return kHelperFailed;
  }
  std::string typed;
  if (!read_file(argv[1], typed)) {
    std::perror(argv[1]);
    return kHelperFailed;
  }
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const Clock::time_point start = Clock::now();
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) {
    std::perror("forkpty");
    return kHelperFailed;
  }
  if (child == 0) {
    // The display measured is the one that draws with escape sequences, which a terminal whose
    // TERM is dumb or unset does not get.
    ::setenv("TERM", "xterm", 1);
    ::execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    ::_exit(127);
  }

  // A large buffer keeps the reading side from slowing the program down.
  static char buffer[1 << 16];
  // A slow reader takes small pieces, as a line does: about 10 ms of its rate at a time.
  const std::size_t piece =
      drain_rate > 0 ? static_cast<std::size_t>(std::max(1L, drain_rate / 100)) : sizeof buffer;
  long long bytes = 0;
  double first_frame_ms = -1;
  for (;;) {
    const ssize_t n = ::read(master, buffer, piece);
    if (n < 0 && errno == EINTR) continue;
    // EIO: the slave side closed, the program has ended.
    if (n <= 0) break;
    if (bytes == 0) {
      first_frame_ms = milliseconds_since(start);
      type_all(master, typed);
    }
    bytes += n;
    if (first_frame_ms >= 0) keep_to_rate(bytes, drain_rate, start);
  }
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  const double total_ms = milliseconds_since(start);
  ::close(master);
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  std::printf("first_frame_ms=%.2f total_ms=%.2f bytes=%lld max_rss_kb=%ld status=%d\n",
              first_frame_ms, total_ms, bytes, usage.ru_maxrss, exit_status_of(wait_status));
  return exit_status_of(wait_status);
}
