/*
 * Runs a program as a child process with its three standard streams on pipes, feeds it input while
 * collecting its output and errors, and returns how it ended, how long it took and its peak
 * memory. The public run functions choose a binary and options and hand both to one shared runner.
 * That runner spawns the child, loops on poll until both output pipes end or the time limit
 * passes, then closes the pipes and reaps the child. It leaves SIGPIPE ignored in the calling
 * process.
 */
#include "program_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

extern char** environ;

namespace zambro::e2e {
namespace {

// Both ends are close-on-exec, so a child spawned meanwhile by another thread does not inherit
// them and hold off end of file. The dup2 actions in run give the child copies without that flag.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    read_end = fds[0];
    write_end = fds[1];
  }
};

// Sets the descriptor to -1, which the loop in run reads as closed and which makes a second call
// harmless.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

const char* program_under_test() {
  const char* named = std::getenv("ZAMBRO_BINARY");
  // A variable that is set but empty counts as unset.
  return named != nullptr && *named != '\0' ? named : ZAMBRO_BINARY;
}

// How often a run with an Interruption that waits for a state asks whether it holds.
constexpr std::chrono::milliseconds kReadyPoll{2};

ProgramResult run(const char* binary, const std::filesystem::path& directory,
                  const std::vector<std::string>& arguments, const std::string& input,
                  const RunOptions& options) {
  const std::chrono::milliseconds limit = options.limit;
  const std::vector<std::string>& launcher = options.launcher;
  // A copy, so that run can reset it once the signal is sent and never send it twice.
  std::optional<Interruption> interruption = options.interruption;
  Pipe in, out, err;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.read_end, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write_end, 2);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

  // Launcher {"nice", "-n5"} and arguments {"A"} give nice, -n5, binary, A. Without a launcher the
  // binary itself is argv[0].
  std::vector<std::string> argv_strings = launcher;
  argv_strings.push_back(binary);
  argv_strings.insert(argv_strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(argv_strings.size() + 1);
  // These pointers reach into argv_strings, which must stay unchanged until the spawn.
  for (std::string& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  // This process ignores SIGPIPE (below); zambro starts with the default, as from a shell, since
  // it keeps a signal ignored that its parent ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = launcher.empty()
                          ? posix_spawn(&pid, binary, &actions, &attributes, argv.data(), environ)
                          : posix_spawnp(&pid, launcher.front().c_str(), &actions, &attributes,
                                         argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent must drop its copies of the child's ends: while it held a write end, reading that
  // pipe would never reach end of file.
  close_fd(in.read_end);
  close_fd(out.write_end);
  close_fd(err.write_end);
  if (spawned != 0) throw std::runtime_error("cannot start zambro");

  ::signal(SIGPIPE, SIG_IGN);
  ProgramResult result;
  std::size_t written = 0;
  bool input_written = input.empty();
  if (input_written && !options.input_stays_open) close_fd(in.write_end);
  // Ends when both outputs have reached end of file, which takes every process holding their write
  // ends, not just the child.
  while (out.read_end >= 0 || err.read_end >= 0) {
    std::vector<pollfd> fds;
    // Written-out input is no longer polled: a pipe kept open with room in it would make poll
    // return at once, over and over.
    if (in.write_end >= 0 && !input_written) fds.push_back({in.write_end, POLLOUT, 0});
    if (out.read_end >= 0) fds.push_back({out.read_end, POLLIN, 0});
    if (err.read_end >= 0) fds.push_back({err.read_end, POLLIN, 0});
    const auto left = limit - std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - start);
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      ADD_FAILURE() << "zambro ran longer than " << limit.count() << " ms";
      break;
    }
    auto wait = left;
    if (interruption) {
      // With a limit of 20000 ms and `after` at 500, a pass at 300 ms waits at most min(19700,
      // 200) = 200 ms.
      const auto due = interruption->after - std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - start);
      if (due.count() > 0) {
        wait = std::min(wait, due);
      } else if (interruption->ready && !interruption->ready(pid)) {
        wait = std::min(wait, kReadyPoll);
      } else {
        ::kill(pid, interruption->signal_number);
        result.interruption_sent = true;
        interruption.reset();
      }
    }
    // After EINTR or a timeout each revents is still 0, so the pass below does nothing and the
    // times are worked out anew.
    if (::poll(fds.data(), fds.size(), static_cast<int>(wait.count())) < 0 && errno != EINTR) break;
    for (const pollfd& p : fds) {
      // Hang-up and error are reported unasked; the read or write below then finds out which it
      // was.
      if (!p.revents) continue;
      if (p.fd == in.write_end) {
        const ssize_t n = ::write(in.write_end, input.data() + written, input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        // A failed write, such as EPIPE from a child that ended without reading, counts as
        // finished and not as a test failure. After a short write the next pass goes on from
        // `written`.
        input_written = n < 0 || written == input.size();
        if (input_written && !options.input_stays_open) close_fd(in.write_end);
        continue;
      }
      char buffer[65536];
      const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
      std::string& sink = p.fd == out.read_end ? result.out : result.err;
      if (n > 0) {
        sink.append(buffer, static_cast<std::size_t>(n));
      } else {
        close_fd(p.fd == out.read_end ? out.read_end : err.read_end);
      }
    }
  }
  // Closed before the wait, so that a child still reading standard input sees its end instead of
  // blocking wait4.
  close_fd(in.write_end);
  close_fd(out.read_end);
  close_fd(err.read_end);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.peak_memory_kb = usage.ru_maxrss;
  result.took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // Only one of these two holds; the other field keeps its default. A run killed at the limit
  // normally shows SIGKILL and -1.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal_number = WTERMSIG(status);
  return result;
}

}  // namespace

ProgramResult run_program(const std::filesystem::path& directory,
                          const std::vector<std::string>& arguments, const std::string& input,
                          std::chrono::milliseconds limit, const std::vector<std::string>& launcher,
                          std::optional<Interruption> interruption) {
  return run_program(
      directory, arguments, input,
      RunOptions{.limit = limit, .launcher = launcher, .interruption = std::move(interruption)});
}

ProgramResult run_program(const std::filesystem::path& directory,
                          const std::vector<std::string>& arguments, const std::string& input,
                          const RunOptions& options) {
  return run(program_under_test(), directory, arguments, input, options);
}

ProgramResult run_native_program(const std::filesystem::path& directory,
                                 const std::vector<std::string>& arguments,
                                 const std::string& input, std::chrono::milliseconds limit,
                                 const std::vector<std::string>& launcher) {
  // Passes the compiled-in path directly, bypassing the environment lookup in program_under_test.
  return run(ZAMBRO_BINARY, directory, arguments, input,
             RunOptions{.limit = limit, .launcher = launcher});
}

ProgramResult run_other_program(const std::string& binary, const std::filesystem::path& directory,
                                const std::vector<std::string>& arguments, const std::string& input,
                                std::chrono::milliseconds limit) {
  return run(binary.c_str(), directory, arguments, input, RunOptions{.limit = limit});
}

bool testing_another_build() {
  // Compares the text of the paths, so another spelling of the same file counts as another build.
  return std::string_view(program_under_test()) != ZAMBRO_BINARY;
}

// typed_paths("A", "B", "") gives "A\nB\n\n": an empty path still takes up its line.
std::string typed_paths(std::string_view local, std::string_view host, std::string_view config) {
  std::string typed;
  for (const std::string_view path : {local, host, config}) {
    typed += path;
    typed += '\n';
  }
  return typed;
}

// copy_file throws when the target exists, so call this once per directory, before writing files
// of these names.
void copy_examples(const ScratchDirectory& work) {
  for (const char* name : {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"}) {
    std::filesystem::copy_file(std::filesystem::path(ZAMBRO_EXAMPLES_DIR) / name,
                               work.path() / name);
  }
}

}  // namespace zambro::e2e
