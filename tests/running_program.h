// zambro started in the background, for a test that acts on it while it runs: waits for a state
// of the run, sends a signal, and waits for the end, each wait with a generous deadline. The
// native program built beside these tests is started (its process is the one signalled, not an
// emulator's), with standard input from /dev/null and standard output and error into files.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zambro::e2e {

// How a process ended, as the shell tells it: its exit status, or 128 + N for signal N.
struct Ending {
  int status = -1;
  // From the last signal sent to the end.
  std::chrono::milliseconds after_signal{0};
};

class RunningProgram {
 public:
  using Milliseconds = std::chrono::milliseconds;
  static constexpr Milliseconds kLimit{30'000};

  // Starts zambro in `directory`; its standard output goes to out.txt and standard error to
  // err.txt there.
  RunningProgram(const std::filesystem::path& directory, const std::vector<std::string>& arguments);
  // A program still running is killed.
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  pid_t pid() const { return pid_; }
  void send(int signal_number);
  // The ending once the program has ended, or nullopt when it still runs after `limit`.
  std::optional<Ending> wait_for_end(Milliseconds limit = kLimit);

 private:
  pid_t pid_ = -1;
  std::optional<Ending> ending_;
  std::chrono::steady_clock::time_point signalled_;
};

// Polls `ready` until it holds or `limit` passes; answers whether it held.
bool wait_until(const std::function<bool()>& ready,
                std::chrono::milliseconds limit = RunningProgram::kLimit);

// How far the process has read the file `path` through the descriptor it holds open on it, or
// nullopt when it holds none (from /proc).
std::optional<std::uintmax_t> read_position(pid_t pid, const std::filesystem::path& path);

}  // namespace zambro::e2e
