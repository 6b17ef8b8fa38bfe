// zambro with its standard output read by a pager (less) in a real terminal (tmux). With every
// path given the run is unattended: the pager alone owns the terminal, and the shell finds its
// modes as it left them however often the two run together. With a path to type the screen is
// drawn on the controlling terminal, and modes that another program set there meanwhile are
// left to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "testing/task_state_posix.h"
#include "tmux_session.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// Waits on a loaded machine are long; a state that never comes fails the test when one runs out.
constexpr seconds kPatience{30};

constexpr int kRounds = 20;

// The pager as a new user has it: none of the user's own options, no history file. The pane's
// shell records the terminal's modes before the runs. A shell whose child Ctrl-C ended would end
// itself too unless it traps the signal (a trap, unlike an ignored signal, is not passed on).
const std::string kPagerSetup =
    "export LESS= LESSOPEN= LESSCLOSE= LESSHISTFILE=- LC_ALL=C.UTF-8\n"
    "trap true INT\n"
    "stty -a > stty.new && mv stty.new stty.before\n";

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path != nullptr ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');) {
    if (!directory.empty() && ::access((fs::path(directory) / program).c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
  }
  return lines;
}

// The terminal modes of the device at `path`, as a program on it sees them.
std::optional<termios> modes_of(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios modes{};
  const bool read = ::tcgetattr(fd, &modes) == 0;
  ::close(fd);
  if (!read) return std::nullopt;
  return modes;
}

bool set_modes(const std::string& path, const termios& modes) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool set = ::tcsetattr(fd, TCSANOW, &modes) == 0;
  ::close(fd);
  return set;
}

// The descriptors of process `pid` that lead to the terminal device at `terminal`, directly or
// as the controlling terminal (/dev/tty, a device of its own), in increasing order.
std::vector<int> descriptors_on(pid_t pid, const std::string& terminal) {
  struct stat device {};
  struct stat controlling {};
  std::vector<int> found;
  if (::stat(terminal.c_str(), &device) != 0 || ::stat("/dev/tty", &controlling) != 0) return found;
  const fs::path fds = fs::path("/proc") / std::to_string(pid) / "fd";
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(fds, error)) {
    struct stat target {};
    if (::stat(entry.path().c_str(), &target) == 0 && S_ISCHR(target.st_mode) &&
        (target.st_rdev == device.st_rdev || target.st_rdev == controlling.st_rdev)) {
      found.push_back(std::stoi(entry.path().filename().string()));
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// True while process `pid` sleeps in a write to a pipe that is full (the kernel names where a
// process sleeps, pipe_write or anon_pipe_write).
// Output to a full pipe waits in poll(2) between looks for a signal (a blocking write(2) would
// wait in the pipe's own write).
bool waits_to_write_a_pipe(pid_t pid) {
  const std::string waits_in = read_proc_file("/proc/" + std::to_string(pid) + "/wchan");
  return waits_in.find("poll") != std::string::npos ||
         waits_in.find("pipe_write") != std::string::npos;
}

class PagerTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    if (!on_path("less")) {
      if (std::getenv("CI") != nullptr) FAIL() << "CI is set and less is not installed";
      GTEST_SKIP() << "less is not installed (Debian's less package)";
    }
    copy_examples(work_);
  }
  // Waits for a file that the pane's shell writes whole (through a rename).
  bool wait_for_file(const TmuxSession& tmux, const std::string& name) const {
    return tmux.wait_until([&] { return work_.exists(name); }, kPatience);
  }
  ScratchDirectory work_;
};

// The run through the pager again and again, quitting the pager each time as soon as it shows
// the run's results: the terminal's modes are the shell's after every round, whichever of the
// two programs starts or ends first.
TEST_F(PagerTerminal, TwentyRunsThroughLessLeaveTheShellsModes) {
  const std::vector<std::string> paths = {"--check", "LOCAL.DAT", "HOST.DAT", "RNET.CFG"};
  const ProgramResult piped = run_program(work_.path(), paths, "");
  ASSERT_FALSE(piped.out.empty());
  const std::string report = work_.read("compare.rpt");
  fs::remove(work_.path() / "compare.rpt");
  const TmuxSession tmux(work_.path(),
                         TmuxSession::Script{kPagerSetup +
                                             "round=1\n"
                                             "while [ $round -le " +
                                             std::to_string(kRounds) +
                                             " ]; do\n"
                                             "  { \"$ZAMBRO\" --check LOCAL.DAT HOST.DAT RNET.CFG\n"
                                             "    echo $? > status.new && mv status.new "
                                             "status.$round\n"
                                             "  } | less -Ps\"round $round shown\"\n"
                                             "  stty -a > stty.new && mv stty.new stty.$round\n"
                                             "  round=$((round + 1))\n"
                                             "done\n"
                                             "exec sleep 120\n"},
                         80, 25);
  ASSERT_TRUE(wait_for_file(tmux, "stty.before"));
  const std::string before = work_.read("stty.before");
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string name = std::to_string(round);
    // A pager quit before the run has written everything ends it by SIGPIPE.
    ASSERT_TRUE(wait_for_file(tmux, "status." + name)) << "the run never ended";
    ASSERT_TRUE(tmux.wait_for_text("round " + name + " shown", kPatience))
        << "the pager never showed its prompt";
    if (round == 1) {
      // The pager shows what the run wrote: the final screen as text, from its first row.
      const std::vector<std::string> shown = tmux.lines();
      const std::vector<std::string> written = lines_of(piped.out);
      ASSERT_GE(written.size(), 20u);
      EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 20),
                std::vector<std::string>(written.begin(), written.begin() + 20));
    }
    tmux.press("q");
    ASSERT_TRUE(wait_for_file(tmux, "stty." + name)) << "the pager did not end on q";
    EXPECT_EQ(work_.read("stty." + name), before);
    EXPECT_EQ(work_.read("status." + name), std::to_string(piped.exit_status) + "\n");
  }
  EXPECT_EQ(work_.read("compare.rpt"), report);
}

// A run whose results the pager has not read to their end waits to write them, holding no
// descriptor of the terminal; Ctrl-C there is the terminal's own interrupt, which ends the run
// by SIGINT with its report whole (written before the results), and the pager gives the shell
// its modes back when it is quit.
TEST_F(PagerTerminal, CtrlCEndsAnUnattendedRunBySigintAndThePagerGivesTheModesBack) {
  // Far more findings than a pipe and the pager's first page take.
  std::string config;
  for (int i = 0; i < 20'000; ++i) config += "CONVERT=99,199\r\n";
  work_.write("BIG.CFG", config);
  const ProgramResult piped =
      run_program(work_.path(), {"--check", "LOCAL.DAT", "HOST.DAT", "BIG.CFG"}, "");
  ASSERT_GT(piped.out.size(), 1'000'000u);
  const std::string report = work_.read("compare.rpt");
  fs::remove(work_.path() / "compare.rpt");
  const TmuxSession tmux(
      work_.path(),
      TmuxSession::Script{kPagerSetup +
                          "{ trap true INT\n"
                          "  sh -c 'echo $$ > zambro.pid.new && mv zambro.pid.new zambro.pid && "
                          "exec \"$0\" \"$@\"' \"$ZAMBRO\" --check LOCAL.DAT HOST.DAT BIG.CFG\n"
                          "  echo $? > exit.status.new && mv exit.status.new exit.status\n"
                          "} | less -Ps\"pager shown\"\n"
                          "stty -a > stty.new && mv stty.new stty.after\n"
                          "exec sleep 120\n"},
      80, 25);
  ASSERT_TRUE(tmux.wait_for_text("pager shown", kPatience)) << "the pager never showed its prompt";
  const std::optional<pid_t> pid = tmux.zambro_pid(kPatience);
  ASSERT_TRUE(pid);
  ASSERT_FALSE(work_.exists("exit.status")) << "the run ended before the pager read it all";
  // Ctrl-C is pressed once the run waits for the pager to read on: the write into the full pipe
  // must end by the signal too.
  ASSERT_TRUE(tmux.wait_until([&] { return waits_to_write_a_pipe(*pid); }, kPatience))
      << "the run never waited for the pager to read";
  const std::string terminal = tmux.format("#{pane_tty}");
  EXPECT_EQ(descriptors_on(*pid, terminal), (std::vector<int>{0, 2}))
      << "only standard input and error lead to the terminal";
  tmux.press("C-c");
  // The pager holds the screen, so the status is read from the file the pane's shell writes.
  ASSERT_TRUE(wait_for_file(tmux, "exit.status")) << "the run did not end on Ctrl-C";
  EXPECT_EQ(work_.read("exit.status"), std::to_string(128 + SIGINT) + "\n");
  EXPECT_EQ(work_.read("compare.rpt"), report);
  tmux.press("q");
  ASSERT_TRUE(wait_for_file(tmux, "stty.after")) << "the pager did not end on q";
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
}

// zambro with a path to type and its standard output a pipe draws its screen on the
// controlling terminal. Another program that takes the terminal meanwhile, as a pager reading
// that pipe would (no line editing, no echo, but signals and output processing), keeps it:
// zambro leaves the modes it did not set, and the paths typed in them still reach it.
TEST_F(PagerTerminal, ModesAnotherProgramSetWhileThePathsAreTypedAreLeftToIt) {
  const std::string typed = "LOCAL.DAT\nHOST.DAT\nRNET.CFG\n";
  const ProgramResult piped = run_program(work_.path(), {}, typed);
  const std::string report = work_.read("compare.rpt");
  fs::remove(work_.path() / "compare.rpt");
  const TmuxSession tmux(work_.path(), 80, 25, {"|", "cat", ">", "out.txt"});
  // The first field waits, with its cursor: zambro has taken the terminal.
  ASSERT_TRUE(tmux.wait_until(
      [&] {
        const PaneCursor cursor = tmux.cursor();
        return cursor.shown && cursor.x == 24 && cursor.y == 8;
      },
      kPatience));
  const std::string terminal = tmux.format("#{pane_tty}");
  const std::optional<termios> raw = modes_of(terminal);
  ASSERT_TRUE(raw);
  termios pager = *raw;
  pager.c_lflag |= ISIG;
  pager.c_iflag |= ICRNL;
  pager.c_oflag |= OPOST;
  ASSERT_TRUE(set_modes(terminal, pager));
  for (const char* path : {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"}) {
    tmux.type(path);
    tmux.press("Enter");
  }
  ASSERT_EQ(tmux.exit_status(kPatience), 0);
  EXPECT_EQ(work_.read("out.txt"), piped.out);
  EXPECT_EQ(work_.read("compare.rpt"), report);
  const std::optional<termios> left = modes_of(terminal);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->c_lflag, pager.c_lflag);
  EXPECT_EQ(left->c_iflag, pager.c_iflag);
  EXPECT_EQ(left->c_oflag, pager.c_oflag);
  EXPECT_NE(tmux.stty_after(), tmux.stty_before());
}

}  // namespace
}  // namespace zambro::e2e
