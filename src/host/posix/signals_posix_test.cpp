#include "host/signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/interrupted.h"
#include "host/posix/signal_pipes_posix.h"
#include "testing/wait_until.h"

namespace zambro {
namespace {

bool readable(int fd, int wait_ms = 0) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, wait_ms) == 1;
}

// The signals that the system reports a fault of the program by, and SIGABRT.
const std::vector<int> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

bool is_crash_signal(int signal) {
  return std::find(kCrashSignals.begin(), kCrashSignals.end(), signal) != kCrashSignals.end();
}

// Every signal whose default action ends the process, but for the crash signals: the others
// take no action by default (SIGCHLD, SIGCONT, SIGURG, SIGWINCH), stop the process or cannot be
// caught; those between SIGSYS and SIGRTMIN belong to the C library.
std::vector<int> run_ending_signals_but_crashes() {
  const std::vector<int> not_ending = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU,
                                       SIGCHLD, SIGCONT, SIGURG,  SIGWINCH};
  std::vector<int> signals;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (signal > SIGSYS && signal < SIGRTMIN) continue;
    if (std::find(not_ending.begin(), not_ending.end(), signal) != not_ending.end()) continue;
    if (!is_crash_signal(signal)) signals.push_back(signal);
  }
  return signals;
}

std::string signal_name(const testing::TestParamInfo<int>& info) {
  return "Signal" + std::to_string(info.param);
}

class SignalTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override { install_signal_handlers(); }
};

TEST_P(SignalTest, ARunEndingSignalIsReportedOnceAndWakesThePipe) {
  ASSERT_GE(signal_pipe_fd(), 0);
  ::raise(GetParam());
  EXPECT_TRUE(readable(signal_pipe_fd()));
  try {
    throw_if_signalled();
    ADD_FAILURE() << "no Interrupted thrown";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal_number, GetParam());
  }
  EXPECT_NO_THROW(throw_if_signalled());
  EXPECT_FALSE(readable(signal_pipe_fd()));
}

INSTANTIATE_TEST_SUITE_P(RunEndingSignals, SignalTest,
                         testing::ValuesIn(run_ending_signals_but_crashes()), signal_name);

// Sent by another process, a crash signal is no fault of the program: it ends the run as
// SIGTERM does, by unwinding, instead of ending the process at once.
class SentCrashSignalTest : public SignalTest {};

TEST_P(SentCrashSignalTest, EndsTheRunAsATermDoes) {
  ASSERT_GE(signal_pipe_fd(), 0);
  const pid_t sender = ::fork();
  ASSERT_GE(sender, 0);
  if (sender == 0) _exit(::kill(::getppid(), GetParam()) == 0 ? 0 : 1);
  int status = 0;
  pid_t waited = 0;
  while ((waited = ::waitpid(sender, &status, 0)) < 0 && errno == EINTR) {
  }
  ASSERT_EQ(waited, sender);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the signal was not sent";
  ASSERT_TRUE(readable(signal_pipe_fd(), 10'000)) << "no signal recorded within 10 s";
  try {
    throw_if_signalled();
    ADD_FAILURE() << "no Interrupted thrown";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal_number, GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(CrashSignals, SentCrashSignalTest, testing::ValuesIn(kCrashSignals),
                         signal_name);

// The handlers are installed once per process, so this runs in a process of its own.
TEST(IgnoredSignalTest, ASignalThatTheParentIgnoresStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::signal(SIGUSR1, SIG_IGN);
        install_signal_handlers();
        ::raise(SIGUSR1);
        struct sigaction now {};
        ::sigaction(SIGUSR1, nullptr, &now);
        bool reported = false;
        try {
          throw_if_signalled();
        } catch (const Interrupted&) {
          reported = true;
        }
        std::exit(now.sa_handler == SIG_IGN && !reported ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

class StopSignalTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    install_signal_handlers();
    install_stop_handlers();
  }
  void TearDown() override { uninstall_stop_handlers(); }
};

TEST_P(StopSignalTest, IsRecordedOnceWakesThePipeAndNeverEndsTheRun) {
  ::raise(GetParam());
  EXPECT_TRUE(readable(signal_pipe_fd()));
  EXPECT_NO_THROW(throw_if_signalled());
  EXPECT_EQ(take_stop(), GetParam());
  EXPECT_EQ(take_stop(), 0);
  EXPECT_FALSE(readable(signal_pipe_fd()));
}

INSTANTIATE_TEST_SUITE_P(StopSignals, StopSignalTest, testing::Values(SIGTSTP, SIGTTIN, SIGTTOU));

TEST(ResizeSignalTest, IsRecordedOnceAndNeverEndsTheRun) {
  install_signal_handlers();
  ASSERT_GE(resize_pipe_fd(), 0);
  ::raise(SIGWINCH);
  EXPECT_TRUE(readable(resize_pipe_fd()));
  EXPECT_NO_THROW(throw_if_signalled());
  EXPECT_TRUE(resize_pending());
  EXPECT_FALSE(resize_pending());
  EXPECT_FALSE(readable(resize_pipe_fd()));
}

TEST(ResizeSignalTest, InterruptsABlockingRead) {
  install_signal_handlers();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pthread_t reader = ::pthread_self();
  std::atomic<bool> returned = false;
  bool released = false;
  // A signal that comes before the read has begun is only recorded, and the read would then
  // wait: the signal is sent again until the read returns.
  std::thread sender([&] {
    const bool interrupted = wait_until([&] {
      ::pthread_kill(reader, SIGWINCH);
      return wait_until([&] { return returned.load(); }, std::chrono::milliseconds(20));
    });
    // Should no signal end the read, a byte does, so that the test fails instead of hanging.
    if (!interrupted) released = ::write(fds[1], "x", 1) == 1;
  });
  char byte;
  const ssize_t result = ::read(fds[0], &byte, 1);
  const int error = errno;
  returned = true;
  sender.join();
  EXPECT_FALSE(released) << "no SIGWINCH ended the read within " << kStateDeadline.count() << " ms";
  EXPECT_EQ(result, -1);
  EXPECT_EQ(error, EINTR);
  EXPECT_TRUE(resize_pending());
  resize_pending();  // a signal sent again as the read returned must not reach later tests
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(ReraiseTest, EndsTheProcessByTheSignal) {
  EXPECT_EXIT(reraise(SIGTERM), testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
}  // namespace zambro
