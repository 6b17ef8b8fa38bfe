// process_cost: runs a command and tells what it cost, for bench/run-e2e.
//
//   process_cost RESULT-FILE PROGRAM [ARGUMENT...]
//
// The command inherits standard input, output and error, so the caller redirects them as for
// the command itself. Once it has ended, one line goes to RESULT-FILE:
//
//   <CPU ms> <wall ms> <peak RSS KB> <exit status>
//
// CPU time is user plus system time of the command and every process it waited for (a script
// and the awk it runs, say), taken from the kernel's accounting in microseconds: GNU time
// prints the same figures cut to hundredths of a second, too coarse for runs of a few tens of
// milliseconds. Wall time runs from just before the fork to the reaping. Peak RSS is that of
// the largest single process. The exit status is the command's (128 + N for signal N), or 125
// when the helper itself failed.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kHelperFailed = 125;

double milliseconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

int exit_status_of(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return kHelperFailed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: process_cost RESULT-FILE PROGRAM [ARGUMENT...]\n", stderr);
    return kHelperFailed;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    return kHelperFailed;
  }
  if (child == 0) {
    ::execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    ::_exit(127);
  }
  int wait_status = 0;
  rusage usage{};
  while (::wait4(child, &wait_status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("wait4");
      return kHelperFailed;
    }
  }
  const double wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::FILE* result = std::fopen(argv[1], "w");
  if (result == nullptr) {
    std::perror(argv[1]);
    return kHelperFailed;
  }
  std::fprintf(result, "%.3f %.3f %ld %d\n",
               milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), wall_ms,
               usage.ru_maxrss, exit_status_of(wait_status));
  if (std::fclose(result) != 0) {
    std::perror(argv[1]);
    return kHelperFailed;
  }
  return exit_status_of(wait_status);
}
