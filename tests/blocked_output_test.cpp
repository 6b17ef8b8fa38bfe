// Output that nobody reads: a terminal whose reader has stopped (a stopped ssh, a paused
// terminal window) and a standard output pipe that nobody drains. The program's writes then
// wait, but a signal from outside still ends the run within a second, by that signal, and the
// terminal gets its modes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "program_run.h"
#include "testing/task_state_posix.h"
#include "testing/wait_until.h"

namespace zambro::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Starts zambro in `work` with the given descriptors as its standard input, output and error;
// with `terminal` set, the input is made its controlling terminal first.
pid_t start_zambro(const ScratchDirectory& work, int input, int output, bool terminal) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::signal(SIGPIPE, SIG_DFL);  // as from a shell; the test runner may ignore it
  ::setsid();
  if (terminal) ::ioctl(input, TIOCSCTTY, 0);
  ::dup2(input, 0);
  ::dup2(output, 1);
  ::dup2(output, 2);
  if (::chdir(work.path().c_str()) != 0) ::_exit(127);
  ::execl(ZAMBRO_BINARY, ZAMBRO_BINARY, static_cast<char*>(nullptr));
  ::_exit(127);
}

// The wait status once the process ends, or none when it runs past `limit` (then it is killed).
std::optional<int> wait_for_end(pid_t pid, milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return std::nullopt;
}

bool still_running(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == 0;
}

// Sends SIGTERM and expects the program to end by it within a second.
void expect_ended_by_term_within_a_second(pid_t pid) {
  ::kill(pid, SIGTERM);
  const Clock::time_point sent = Clock::now();
  const std::optional<int> status = wait_for_end(pid, milliseconds(3000));
  ASSERT_TRUE(status) << "still running 3 s after SIGTERM";
  EXPECT_LT(Clock::now() - sent, milliseconds(1000));
  EXPECT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGTERM);
}

// Fills a pipe until it takes no more bytes.
void fill(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::fcntl(fd, F_SETFL, flags);
}

// The bytes waiting at the terminal's controlling side for a reader.
int unread_bytes(int fd) {
  int count = 0;
  return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

TEST(BlockedTerminal, TermEndsTheRunWithinASecondAndRestoresTheModes) {
  ScratchDirectory work;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  const winsize size{25, 80, 0, 0};
  ::ioctl(slave, TIOCSWINSZ, &size);
  termios before{};
  ::tcgetattr(slave, &before);

  const pid_t pid = start_zambro(work, slave, slave, true);
  ASSERT_GT(pid, 0);
  // The first frame is drawn once the program waits for a key; it is read, then nobody reads.
  ASSERT_TRUE(wait_until([&] { return sleeps_in_wait(task_state(pid)); }))
      << "the program never waited for a key";
  char bytes[4096];
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  while (::read(master, bytes, sizeof bytes) > 0) {
  }
  // Each resize repaints the whole screen, until the terminal's buffer is full and the
  // program's write waits: then a resize, taken once the program sleeps again, adds nothing.
  bool blocked = false;
  ASSERT_TRUE(wait_until([&] {
    const int unread = unread_bytes(master);
    ::kill(pid, SIGWINCH);
    const bool asleep = wait_until([&] { return task_state(pid).sleeping; });
    blocked = asleep && unread > 0 && unread_bytes(master) == unread;
    return blocked || !asleep;
  }));
  ASSERT_TRUE(blocked) << "the program ended or never slept after a resize";
  ASSERT_TRUE(still_running(pid));

  expect_ended_by_term_within_a_second(pid);
  termios after{};
  ::tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  ::close(slave);
  ::close(master);
}

// A pipe whose reader keeps it full, left blocking or made non-blocking by whoever shares it.
class BlockedPipe : public testing::TestWithParam<bool> {};

TEST_P(BlockedPipe, TermEndsTheRunWithinASecond) {
  const bool non_blocking = GetParam();
  ScratchDirectory work;
  copy_examples(work);
  work.write("paths.txt", typed_paths("LOCAL.DAT", "HOST.DAT", "RNET.CFG"));
  const int input = ::open((work.path() / "paths.txt").c_str(), O_RDONLY);
  ASSERT_GE(input, 0);
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  fill(pipe_fds[1]);
  if (non_blocking) ::fcntl(pipe_fds[1], F_SETFL, ::fcntl(pipe_fds[1], F_GETFL) | O_NONBLOCK);

  const pid_t pid = start_zambro(work, input, pipe_fds[1], false);
  ASSERT_GT(pid, 0);
  // Nothing else makes the run sleep: it reads files and writes the report, then sleeps in the
  // screen dump's write, or in the wait for the pipe to take bytes when it does not block.
  ASSERT_TRUE(wait_until([&] {
    const TaskState state = task_state(pid);
    return state.ended || sleeps_in_write(state) || sleeps_in_wait(state);
  }));
  ASSERT_TRUE(still_running(pid)) << "the screen dump did not wait for the full pipe";
  EXPECT_TRUE(work.exists("compare.rpt"));

  expect_ended_by_term_within_a_second(pid);
  ::close(input);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
}

INSTANTIATE_TEST_SUITE_P(Writer, BlockedPipe, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& test) {
                           return test.param ? "NonBlocking" : "Blocking";
                         });

}  // namespace
}  // namespace zambro::e2e
