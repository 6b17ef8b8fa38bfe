// What a process or one of its threads is doing, as Linux's /proc tells it: for the tests that
// must act only once another thread or process waits inside a system call (a signal sent a
// moment before the call is taken before it and proves nothing), and for those that must tell
// a program that waits for a key from one that is on its way out.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zambro {

struct TaskState {
  bool ended = true;      // gone, or a zombie that nobody has reaped yet
  bool sleeping = false;  // asleep in the kernel (state S), waiting for something
  // The system call it is in, where /proc tells (it tells root, and a process allowed to trace
  // the task); the host's numbers, also for a program run under an emulator, so that a test
  // built for the emulated machine must look at `sleeping` alone.
  std::optional<long> system_call;
  // The call's arguments as the registers hold them, where the call is told.
  std::vector<unsigned long> arguments;
};

// The contents of a file under /proc, as far as they could be read: a task that ends between the
// open and the read fails the read (ESRCH), which a C++ stream would throw for; here it is
// what was read before, empty when nothing.
std::string read_proc_file(const std::string& path);

// The state of thread `tid` of process `pid`, or of its main thread when `tid` is 0.
TaskState task_state(pid_t pid, pid_t tid = 0);

// True while the task sleeps in a wait for descriptors or a timeout (poll, select, epoll and
// their kin); where /proc does not tell the call, while it sleeps at all.
bool sleeps_in_wait(const TaskState& state);

// True while the task sleeps in a wait (as sleeps_in_wait) that has no timeout: it waits for
// its descriptors alone, and not out a pause. Where /proc does not tell, while it sleeps.
bool sleeps_without_timeout(const TaskState& state);

// True while the task sleeps in a read; where /proc does not tell the call, while it sleeps.
bool sleeps_in_read(const TaskState& state);

// True while the task sleeps in a write that the other end does not take; where /proc does
// not tell the call, while it sleeps at all.
bool sleeps_in_write(const TaskState& state);

// The calling thread's id, to look up from another thread.
pid_t current_thread_id();

}  // namespace zambro
