/*
 * Starts the program under test as a child process and lets a test follow it from outside. The
 * constructor spawns it, `send` signals it, and `wait_for_end` polls until it can be reaped,
 * keeping the result in `ending_`. That field also tells the destructor whether a child is still
 * left to kill. The free functions wait for a condition and look up a file offset in /proc, so a
 * test can act at a known point of the run.
 */
#include "running_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPollInterval{2};

// An exit status of 2 stays 2, while death by SIGTERM (15) gives 143; -1 stands for neither.
int shell_status(int wait_status) {
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

}  // namespace

RunningProgram::RunningProgram(const fs::path& directory,
                               const std::vector<std::string>& arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order added, so the directory change must precede the opens of out.txt
  // and err.txt, whose names are relative.
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // As from a shell: the test runner's own dispositions and mask are not the program's.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  // The signal set and the mask take effect only through these flags.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> words = {ZAMBRO_BINARY};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // These pointers reach into `words`, which must stay unchanged until the spawn returns.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int error =
      ::posix_spawn(&pid_, ZAMBRO_BINARY, &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error rather than setting errno.
  if (error != 0) throw std::system_error(error, std::generic_category(), "posix_spawn");
}

RunningProgram::~RunningProgram() {
  // A reaped pid may already belong to another process, so it must not be signalled.
  if (ending_) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

void RunningProgram::send(int signal_number) {
  // Taken before the kill, so that the measured time covers the whole delivery.
  signalled_ = Clock::now();
  ::kill(pid_, signal_number);
}

std::optional<Ending> RunningProgram::wait_for_end(Milliseconds limit) {
  // A child can be reaped only once; later calls get the stored ending.
  if (ending_) return ending_;
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
    if (reaped == pid_) {
      const auto after = Clock::now() - signalled_;
      ending_ = Ending{shell_status(status),
                       std::chrono::duration_cast<std::chrono::milliseconds>(after)};
      return ending_;
    }
    // Checked after the poll, so even a zero limit looks once.
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool wait_until(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  for (;;) {
    if (ready()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

std::optional<std::uintmax_t> read_position(pid_t pid, const fs::path& path) {
  const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  // The links in /proc hold resolved absolute paths, so `path` is resolved likewise before
  // comparing.
  const fs::path wanted = fs::canonical(path, error);
  if (error) return std::nullopt;
  for (const fs::directory_entry& entry : fs::directory_iterator(descriptors, error)) {
    std::error_code link_error;
    if (fs::read_symlink(entry.path(), link_error) != wanted || link_error) continue;
    std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" +
                       entry.path().filename().string());
    std::string key;
    std::uintmax_t position = 0;
    // A line such as `pos: 4096` yields 4096, the kernel's offset, which includes bytes the
    // process has buffered but not yet used.
    while (info >> key) {
      if (key == "pos:" && info >> position) return position;
    }
  }
  return std::nullopt;
}

}  // namespace zambro::e2e
