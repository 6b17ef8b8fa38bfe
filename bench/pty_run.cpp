// pty_run: runs a program on a fresh pseudo-terminal as an operator would, and tells how long
// it took and how much it sent to the terminal. The terminal is 80 x 26, one row more than the
// screen, so that the line feed a program ends with does not scroll the screen's top row away.
//
//   pty_run [--drain=BYTES-PER-SECOND] [--screen=FILE] INPUT-FILE PROGRAM [ARGUMENT...]
//
// With --drain the terminal is a slow one (a poor line): its reader takes at most that many
// bytes a second, so a program that waits for the terminal is held by it. With --screen the
// bytes also go through a terminal emulator, and FILE receives the 25 rows it shows once the
// program has ended, as lines of UTF-8 text without trailing blanks: the form in which an
// unattended run prints its final screen, so that `cmp` tells whether the terminal ended on it.
// The program starts in the current directory on the terminal's slave side. The bytes of
// INPUT-FILE are typed once the first bytes arrive from the program (it has put the terminal
// in raw mode by then, so nothing is echoed or lost). Everything the program writes is read
// and counted (and, with --screen, emulated). One line goes to standard output:
//
//   first_frame_ms=<time to the first byte> total_ms=<time until the terminal has read all>
//   bytes=<count> max_rss_kb=<the program's peak resident memory> status=<n>
//   exit_ms=<time until the program ended>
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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/emulated_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kHelperFailed = 125;
constexpr int kRows = 26;
constexpr int kScreenRows = 25;
constexpr int kColumns = 80;

struct Options {
  long drain_rate = 0;                // bytes a second; 0 reads as fast as the program writes
  const char* screen_path = nullptr;  // where the emulated final screen goes, if anywhere
};

// Takes the leading options off argc and argv.
Options take_options(int& argc, char**& argv) {
  Options options;
  while (argc > 1) {
    if (std::strncmp(argv[1], "--drain=", 8) == 0) {
      options.drain_rate = std::strtol(argv[1] + 8, nullptr, 10);
    } else if (std::strncmp(argv[1], "--screen=", 9) == 0) {
      options.screen_path = argv[1] + 9;
    } else {
      break;
    }
    --argc;
    ++argv;
  }
  return options;
}

bool write_rows(const char* path, const std::vector<std::string>& rows) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& row : rows) out << row << '\n';
  return static_cast<bool>(out.flush());
}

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

// When the program ended, which on a slow terminal is before the terminal has shown all it
// wrote: the bytes wait in the kernel's buffer.
struct ProgramEnd {
  bool reaped = false;
  int wait_status = 0;
  double ms = -1;
};

// Reaps the program if it has ended (or, with `wait`, once it ends).
void notice_end(pid_t child, bool wait, Clock::time_point start, ProgramEnd& end) {
  if (end.reaped) return;
  pid_t reaped = 0;
  do {
    reaped = ::waitpid(child, &end.wait_status, wait ? 0 : WNOHANG);
  } while (reaped < 0 && errno == EINTR);
  if (reaped != child) return;
  end.reaped = true;
  end.ms = milliseconds_since(start);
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
  const Options options = take_options(argc, argv);
  const long drain_rate = options.drain_rate;
  if (argc < 3) {
    std::fputs(
        "usage: pty_run [--drain=BYTES-PER-SECOND] [--screen=FILE] INPUT-FILE PROGRAM "
        "[ARGUMENT...]\n",
        stderr);
    return kHelperFailed;
  }
  std::string typed;
  if (!read_file(argv[1], typed)) {
    std::perror(argv[1]);
    return kHelperFailed;
  }
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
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
  std::unique_ptr<EmulatedScreen> screen;
  if (options.screen_path != nullptr) screen = std::make_unique<EmulatedScreen>(kRows, kColumns);
  long long bytes = 0;
  double first_frame_ms = -1;
  ProgramEnd end;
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
    if (screen) screen->take(buffer, static_cast<std::size_t>(n));
    if (first_frame_ms >= 0) keep_to_rate(bytes, drain_rate, start);
    notice_end(child, false, start, end);
  }
  const double total_ms = milliseconds_since(start);
  notice_end(child, true, start, end);
  ::close(master);
  if (screen && !write_rows(options.screen_path, screen->rows(kScreenRows))) {
    std::perror(options.screen_path);
    return kHelperFailed;
  }
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const int status = exit_status_of(end.wait_status);
  std::printf(
      "first_frame_ms=%.2f total_ms=%.2f bytes=%lld max_rss_kb=%ld status=%d exit_ms=%.2f\n",
      first_frame_ms, std::max(total_ms, end.ms), bytes, usage.ru_maxrss, status, end.ms);
  return status;
}
