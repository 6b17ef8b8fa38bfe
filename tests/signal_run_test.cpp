// Every signal whose default action ends the process, sent from outside in the middle of a run,
// ends the run as SIGTERM does: status 128 + N, the terminal's modes as they were before, and a
// report of its heading and every row written before the signal, whole. The crash signals count
// too when another process sends them (a fault of the program is a crash instead: see the
// terminal's unit tests). Left out: SIGKILL, which nothing can catch, the stops, the signals
// that do nothing by default, and the two below SIGRTMIN that the C library keeps.
//
// The run is caught in a long stretch of its configuration, after its first rows: a state the
// test waits for, not a race with the run's end.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "running_program.h"
#include "stretch_configuration.h"
#include "testing/scratch_directory.h"
#include "tmux_session.h"

namespace zambro::e2e {
namespace {

using namespace std::chrono_literals;

constexpr auto kLimit = 30s;

std::vector<int> run_ending_signals() {
  const std::vector<int> not_ending = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU,
                                       SIGCHLD, SIGCONT, SIGURG,  SIGWINCH};
  std::vector<int> signals;
  for (int signal = 1; signal <= SIGRTMAX; ++signal) {
    if (signal > SIGSYS && signal < SIGRTMIN) continue;
    if (std::find(not_ending.begin(), not_ending.end(), signal) == not_ending.end()) {
      signals.push_back(signal);
    }
  }
  return signals;
}

std::string signal_name(const testing::TestParamInfo<int>& info) {
  if (info.param >= SIGRTMIN) return "RTMIN_" + std::to_string(info.param - SIGRTMIN);
  const char* abbreviation = ::sigabbrev_np(info.param);
  return abbreviation != nullptr ? abbreviation : "SIGNAL_" + std::to_string(info.param);
}

class SignalRun : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    parts_ = examples_and_report_parts(work_);
    ASSERT_FALSE(parts_.row.empty());
    stretch_ = write_stretch_configuration(work_.path() / "BIG.CFG", Stretch::kSparse);
  }
  bool in_the_stretch(pid_t pid) const {
    return wait_until_read_beyond(pid, work_.path() / "BIG.CFG", stretch_ + (1 << 20), kLimit);
  }
  void expect_report_cut_at_the_stretch() const {
    expect_heading_and_rows(work_.read("compare.rpt"), parts_, kRowsBeforeStretch);
  }

  const std::vector<std::string> arguments_ = {"LOCAL.DAT", "HOST.DAT", "BIG.CFG"};
  ScratchDirectory work_;
  ReportParts parts_;
  std::uintmax_t stretch_ = 0;
};

using SignalRunFromAPipe = SignalRun;

TEST_P(SignalRunFromAPipe, EndsAsTermDoesWithWholeRows) {
  RunningProgram run(work_.path(), arguments_);
  ASSERT_TRUE(in_the_stretch(run.pid())) << "the run never reached the stretch within 30 s";
  run.send(GetParam());
  const std::optional<Ending> ending = run.wait_for_end();
  ASSERT_TRUE(ending) << "still running 30 s after the signal";
  EXPECT_EQ(ending->status, 128 + GetParam());
  expect_report_cut_at_the_stretch();
  EXPECT_EQ(work_.read("out.txt"), "") << "no screen after a signal";
}

INSTANTIATE_TEST_SUITE_P(EveryRunEndingSignal, SignalRunFromAPipe,
                         testing::ValuesIn(run_ending_signals()), signal_name);

class SignalRunInATerminal : public SignalRun {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    if (ZAMBRO_WINDOWS_CONSOLE != 0) GTEST_SKIP() << "Windows has no POSIX signals";
    SignalRun::SetUp();
  }
};

TEST_P(SignalRunInATerminal, EndsAsTermDoesWithTheTerminalRestoredAndWholeRows) {
  TmuxSession tmux(work_.path(), 80, 25, arguments_);
  const std::optional<pid_t> pid = tmux.zambro_pid();
  ASSERT_TRUE(pid);
  ASSERT_TRUE(in_the_stretch(*pid)) << "the run never reached the stretch within 30 s";
  ::kill(*pid, GetParam());
  EXPECT_EQ(tmux.exit_status(kLimit), 128 + GetParam());
  EXPECT_FALSE(tmux.stty_before().empty());
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
  EXPECT_TRUE(tmux.cursor().shown);
  expect_report_cut_at_the_stretch();
}

INSTANTIATE_TEST_SUITE_P(EveryRunEndingSignal, SignalRunInATerminal,
                         testing::ValuesIn(run_ending_signals()), signal_name);

}  // namespace
}  // namespace zambro::e2e
