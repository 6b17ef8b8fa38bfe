// Signals, stops and Ctrl-C are acted on wherever the run is reading, not only when it reaches
// a report row: in a stretch of a configuration that makes no rows (a sparse file's hole, a
// quarter gigabyte of empty lines), and in a file that never ends (a device put in a list's
// place after the run read it, which the check then reads again). Each case ends within the
// documented second after the signal or the key, with a margin for a loaded machine; the time
// taken is printed, since the design aims at a tenth of that.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "running_program.h"
#include "stretch_configuration.h"
#include "testing/scratch_directory.h"
#include "testing/task_state_posix.h"
#include "tmux_session.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kLimit = 30s;
// The documented second, and as much again for a machine busy with other work.
constexpr auto kBound = 2s;

void report_time(const std::string& what, Clock::duration taken) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(taken).count();
  std::cout << what << ": " << ms << " ms\n";
  testing::Test::RecordProperty("milliseconds", static_cast<int>(ms));
}

// The process has ended (a zombie counts: the pane's shell reaps it in its own time).
bool process_gone(pid_t pid) {
  std::error_code error;
  const fs::path status = "/proc/" + std::to_string(pid) + "/stat";
  if (!fs::exists(status, error)) return true;
  const std::string stat = read_proc_file(status.string());
  const std::size_t state = stat.rfind(')');
  return stat.empty() ||
         (state != std::string::npos && state + 2 < stat.size() && stat[state + 2] == 'Z');
}

const char* stretch_name(Stretch stretch) {
  return stretch == Stretch::kSparse ? "Sparse" : "BlankLines";
}

class LongStretch : public testing::TestWithParam<Stretch> {
 protected:
  void SetUp() override {
    parts_ = examples_and_report_parts(work_);
    ASSERT_FALSE(parts_.row.empty());
    stretch_ = write_stretch_configuration(work_.path() / "BIG.CFG", GetParam());
  }
  bool in_the_stretch(pid_t pid) const {
    return wait_until_read_beyond(pid, work_.path() / "BIG.CFG", stretch_ + (1 << 20), kLimit);
  }
  void expect_report_cut_at_the_stretch() const {
    expect_heading_and_rows(work_.read("compare.rpt"), parts_, kRowsBeforeStretch);
  }
  std::string label(const std::string& what) const {
    return what + " in a stretch (" + stretch_name(GetParam()) + ")";
  }

  ScratchDirectory work_;
  ReportParts parts_;
  std::uintmax_t stretch_ = 0;
};

std::string stretch_label(const testing::TestParamInfo<Stretch>& info) {
  return stretch_name(info.param);
}

using LongStretchFromAPipe = LongStretch;

TEST_P(LongStretchFromAPipe, TermEndsTheRunWithinTheBound) {
  RunningProgram run(work_.path(), {"LOCAL.DAT", "HOST.DAT", "BIG.CFG"});
  ASSERT_TRUE(in_the_stretch(run.pid())) << "the run never reached the stretch within 30 s";
  run.send(SIGTERM);
  const std::optional<Ending> ending = run.wait_for_end();
  ASSERT_TRUE(ending) << "still running 30 s after SIGTERM";
  report_time(label("SIGTERM from a pipe"), ending->after_signal);
  EXPECT_EQ(ending->status, 128 + SIGTERM);
  EXPECT_LE(ending->after_signal, kBound);
  expect_report_cut_at_the_stretch();
}

INSTANTIATE_TEST_SUITE_P(Stretches, LongStretchFromAPipe,
                         testing::Values(Stretch::kSparse, Stretch::kBlankLines), stretch_label);

class LongStretchInATerminal : public LongStretch {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    if (ZAMBRO_WINDOWS_CONSOLE != 0) GTEST_SKIP() << "POSIX signals and job control";
    LongStretch::SetUp();
  }
  void expect_terminal_restored(const TmuxSession& tmux) const {
    EXPECT_FALSE(tmux.stty_before().empty());
    EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
    EXPECT_TRUE(tmux.cursor().shown);
  }
  const std::vector<std::string> arguments_ = {"LOCAL.DAT", "HOST.DAT", "BIG.CFG"};
};

TEST_P(LongStretchInATerminal, TermEndsTheRunWithinTheBound) {
  TmuxSession tmux(work_.path(), 80, 25, arguments_);
  const std::optional<pid_t> pid = tmux.zambro_pid();
  ASSERT_TRUE(pid);
  ASSERT_TRUE(in_the_stretch(*pid)) << "the run never reached the stretch within 30 s";
  const Clock::time_point sent = Clock::now();
  ::kill(*pid, SIGTERM);
  ASSERT_TRUE(wait_until([&] { return process_gone(*pid); }, kLimit))
      << "still running 30 s after SIGTERM";
  const Clock::duration taken = Clock::now() - sent;
  report_time(label("SIGTERM in a terminal"), taken);
  EXPECT_LE(taken, kBound);
  EXPECT_EQ(tmux.exit_status(kLimit), 128 + SIGTERM);
  expect_terminal_restored(tmux);
  expect_report_cut_at_the_stretch();
}

TEST_P(LongStretchInATerminal, CtrlCBreaksOffTheRunWithinTheBound) {
  TmuxSession tmux(work_.path(), 80, 25, arguments_);
  const std::optional<pid_t> pid = tmux.zambro_pid();
  ASSERT_TRUE(pid);
  ASSERT_TRUE(in_the_stretch(*pid)) << "the run never reached the stretch within 30 s";
  const Clock::time_point typed = Clock::now();
  tmux.press("C-c");
  ASSERT_TRUE(tmux.wait_for_text("Hit any key to return to system", kLimit))
      << "no break 30 s after Ctrl-C";
  const Clock::duration taken = Clock::now() - typed;
  report_time(label("Ctrl-C in a terminal"), taken);
  EXPECT_LE(taken, kBound);
  EXPECT_TRUE(tmux.wait_for_text("*Break*"));
  // The key wait drops what is typed in its first moments: a key again until it ends.
  ASSERT_TRUE(wait_until(
      [&] {
        tmux.type("x");
        return tmux.exit_status(200ms).has_value();
      },
      kLimit))
      << "the key wait did not end within 30 s";
  EXPECT_EQ(tmux.exit_status(), 3);
  expect_terminal_restored(tmux);
  expect_report_cut_at_the_stretch();
}

TEST_P(LongStretchInATerminal, CtrlZStopsTheRunWithinTheBound) {
  TmuxSession tmux(work_.path(), 80, 25, arguments_, /*job_control=*/true);
  const std::optional<pid_t> pid = tmux.zambro_pid();
  ASSERT_TRUE(pid);
  ASSERT_TRUE(in_the_stretch(*pid)) << "the run never reached the stretch within 30 s";
  const Clock::time_point typed = Clock::now();
  tmux.press("C-z");
  ASSERT_TRUE(tmux.wait_for_text("STOPPED", kLimit)) << "not stopped 30 s after Ctrl-Z";
  const Clock::duration taken = Clock::now() - typed;
  report_time(label("Ctrl-Z in a terminal"), taken);
  EXPECT_LE(taken, kBound);
  EXPECT_EQ(tmux.stty_stopped(), tmux.stty_before());
  // Going on, it is still in the stretch, and a signal ends it there.
  tmux.type("fg");
  tmux.press("Enter");
  ASSERT_TRUE(tmux.wait_until([&] { return !tmux.line(0).empty() && !tmux.cursor().shown; }))
      << "the screen did not come back after fg";
  ::kill(*pid, SIGTERM);
  EXPECT_EQ(tmux.exit_status(kLimit), 128 + SIGTERM);
  expect_terminal_restored(tmux);
  expect_report_cut_at_the_stretch();
}

INSTANTIATE_TEST_SUITE_P(Stretches, LongStretchInATerminal,
                         testing::Values(Stretch::kSparse, Stretch::kBlankLines), stretch_label);

// The check reads the lists again after the run, by the names the run opened. A list that has
// meanwhile become a device that never ends (its name a link, pointed at /dev/zero) gives one
// endless line, of NULs that are dropped; a signal still ends the run there.
TEST(LongStretchInTheCheck, TermEndsTheReadingOfAFileThatNeverEnds) {
  ScratchDirectory work;
  examples_and_report_parts(work);
  // A short hole: the run and the check's first reading of the configuration pass it before
  // the check reads the list again.
  const std::uintmax_t stretch = write_stretch_configuration(
      work.path() / "BIG.CFG", Stretch::kSparse, std::uintmax_t{1} << 30);
  fs::create_symlink("LOCAL.DAT", work.path() / "LIST.DAT");
  RunningProgram run(work.path(), {"--check", "--screen=none", "LIST.DAT", "HOST.DAT", "BIG.CFG"});
  ASSERT_TRUE(
      wait_until_read_beyond(run.pid(), work.path() / "BIG.CFG", stretch + (1 << 20), kLimit))
      << "the run never reached the stretch within 30 s";
  // Held still while the name changes, so that the run is sure to be past its own reading of
  // the list and before the check's.
  ::kill(run.pid(), SIGSTOP);
  fs::create_symlink("/dev/zero", work.path() / "LIST.NEW");
  fs::rename(work.path() / "LIST.NEW", work.path() / "LIST.DAT");
  ::kill(run.pid(), SIGCONT);
  ASSERT_TRUE(wait_until([&] { return read_position(run.pid(), "/dev/zero").has_value(); }, kLimit))
      << "the check never read the device within 30 s: " << read_file(work.path() / "err.txt");
  run.send(SIGTERM);
  const std::optional<Ending> ending = run.wait_for_end();
  ASSERT_TRUE(ending) << "still running 30 s after SIGTERM";
  report_time("SIGTERM while the check reads /dev/zero", ending->after_signal);
  EXPECT_EQ(ending->status, 128 + SIGTERM);
  EXPECT_LE(ending->after_signal, kBound);
  EXPECT_EQ(work.read("out.txt"), "") << "no check lines after a signal";
}

}  // namespace
}  // namespace zambro::e2e
