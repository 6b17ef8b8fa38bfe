/*
 * Reads a task's state from /proc and answers whether it sleeps, and in which kind of system call.
 * task_state() takes one snapshot from the task's "stat" and "syscall" files, and the predicates
 * judge that snapshot without reading again, so a caller that polls must take a new one each time.
 */
#include "testing/task_state_posix.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <initializer_list>
#include <sstream>
#include <string>

namespace zambro {
namespace {

std::string task_directory(pid_t pid, pid_t tid) {
  // The main thread's id is the process id, so pid 812 with tid 0 gives /proc/812/task/812/.
  return "/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid == 0 ? pid : tid) + "/";
}

bool sleeps_in(const TaskState& state, std::initializer_list<long> calls) {
  if (state.ended || !state.sleeping) return false;
  // An untold call counts as a match, which leaves sleeping as the only evidence.
  return !state.system_call ||
         std::find(calls.begin(), calls.end(), *state.system_call) != calls.end();
}

}  // namespace

std::string read_proc_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // End of file and a failed read both stop here and keep the text read so far; only an
    // interrupted read is tried again.
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

TaskState task_state(pid_t pid, pid_t tid) {
  const std::string directory = task_directory(pid, tid);
  const std::string stat = read_proc_file(directory + "stat");
  // The state follows the command name in parentheses, which may itself hold ") ".
  const std::size_t name_end = stat.rfind(')');
  TaskState state;
  // An unreadable or cut-off file returns the defaults, so a task that is gone counts as ended. In
  // "812 (a) b) S 1" the last parenthesis is followed by a blank, then the letter.
  if (name_end == std::string::npos || name_end + 2 >= stat.size()) return state;
  const char letter = stat[name_end + 2];
  state.ended = letter == 'Z' || letter == 'X';
  // Only S counts: a task in uninterruptible sleep (D) is neither sleeping nor ended here.
  state.sleeping = letter == 'S';
  // "running", or the call's number and its arguments; "-1 ..." outside any call.
  std::istringstream call(read_proc_file(directory + "syscall"));
  // "running" fails to parse and -1 fails the range test; both leave system_call empty.
  if (long number = 0; state.sleeping && (call >> number) && number >= 0) {
    state.system_call = number;
    call >> std::hex;
    // Stopping at six keeps out the stack pointer and program counter that follow the arguments.
    for (std::string argument; state.arguments.size() < 6 && (call >> argument);) {
      state.arguments.push_back(std::stoul(argument, nullptr, 16));
    }
  }
  return state;
}

bool sleeps_in_wait(const TaskState& state) {
  return sleeps_in(state, {
#ifdef SYS_poll
                              SYS_poll,
#endif
#ifdef SYS_select
                              SYS_select,
#endif
#ifdef SYS_epoll_wait
                              SYS_epoll_wait,
#endif
                              SYS_ppoll, SYS_pselect6, SYS_epoll_pwait});
}

bool sleeps_without_timeout(const TaskState& state) {
  if (!sleeps_in_wait(state)) return false;
  if (!state.system_call) return true;
  const auto argument = [&](std::size_t index) {
    // A missing argument reads as 1, neither null nor -1, so the wait is taken to have a limit.
    return index < state.arguments.size() ? state.arguments[index] : 1UL;
  };
  // An int timeout of -1 (the register's low half), or no timeout structure at all.
  const auto no_wait_limit = [&](std::size_t index) {
    return (argument(index) & 0xffffffffUL) == 0xffffffffUL;
  };
  switch (*state.system_call) {
#ifdef SYS_poll
    case SYS_poll:
      return no_wait_limit(2);
#endif
#ifdef SYS_select
    case SYS_select:
      return argument(4) == 0;
#endif
#ifdef SYS_epoll_wait
    case SYS_epoll_wait:
      return no_wait_limit(3);
#endif
    case SYS_ppoll:
      return argument(2) == 0;
    case SYS_pselect6:
      return argument(4) == 0;
    case SYS_epoll_pwait:
      return no_wait_limit(3);
    default:
      return false;
  }
}

bool sleeps_in_read(const TaskState& state) {
  return sleeps_in(state, {SYS_read, SYS_readv, SYS_pread64});
}

bool sleeps_in_write(const TaskState& state) {
  return sleeps_in(state, {SYS_write, SYS_writev, SYS_pwrite64});
}

pid_t current_thread_id() {
  return static_cast<pid_t>(::syscall(SYS_gettid));
}

}  // namespace zambro
