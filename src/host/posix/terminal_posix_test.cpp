#include "host/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "testing/wait_until.h"

namespace zambro {
namespace {

// A pseudo-terminal stands for the operator's terminal.
class PtyTest : public testing::Test {
 protected:
  void SetUp() override {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(::grantpt(master_), 0);
    ASSERT_EQ(::unlockpt(master_), 0);
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    ASSERT_EQ(::tcgetattr(slave_, &original_), 0);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  void TearDown() override {
    ::close(slave_);
    ::close(master_);
  }
  termios modes() const {
    termios now{};
    ::tcgetattr(slave_, &now);
    return now;
  }
  // What the terminal was sent, read until it holds each of `wanted` or the deadline passes: a
  // pseudo-terminal hands what is written to it on to the other side in its own time.
  std::string output_holding(std::initializer_list<std::string_view> wanted) const {
    std::string out;
    wait_until([&] {
      char buffer[256];
      for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
      return std::all_of(wanted.begin(), wanted.end(), [&](std::string_view sequence) {
        return out.find(sequence) != std::string::npos;
      });
    });
    return out;
  }
  void expect_original_modes() const { expect_modes(original_); }
  void expect_modes(const termios& expected) const {
    const termios now = modes();
    EXPECT_EQ(now.c_lflag, expected.c_lflag);
    EXPECT_EQ(now.c_iflag, expected.c_iflag);
    EXPECT_EQ(now.c_oflag, expected.c_oflag);
  }
  // The next key that the terminal's reader gets, once it is there (the pseudo-terminal hands
  // keys on by itself); empty when none comes within a generous deadline.
  std::string next_key() const {
    pollfd ready{slave_, POLLIN, 0};
    if (::poll(&ready, 1, 5000) != 1) return "";
    char key = 0;
    return ::read(slave_, &key, 1) == 1 ? std::string(1, key) : "";
  }
  // Another program takes the terminal as a pager does: no line editing and no echo, but
  // Ctrl-C as a signal and output processed. Answers the modes it set.
  termios pager_takes_the_terminal() const {
    termios pager = original_;
    pager.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    pager.c_cc[VMIN] = 1;
    pager.c_cc[VTIME] = 0;
    EXPECT_EQ(::tcsetattr(slave_, TCSANOW, &pager), 0);
    return modes();
  }

  int master_ = -1;
  int slave_ = -1;
  termios original_{};
};

TEST_F(PtyTest, RawModeLastsAsLongAsTheTerminalObject) {
  {
    Terminal terminal(slave_, slave_);
    const termios raw = modes();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
  }
  expect_original_modes();
  const std::initializer_list<std::string_view> sequences = {"\x1b[0m", "\x1b[?25h", "\x1b[0 q",
                                                             "\x1b[?2004l"};
  const std::string restore = output_holding(sequences);
  for (std::string_view sequence : sequences) {
    EXPECT_NE(restore.find(sequence), std::string::npos) << sequence.substr(1);
  }
}

// How a crash comes: a fault the processor reports, abort(), or a crash signal that the program
// raises itself, each while the terminal is raw.
struct CrashCase {
  const char* name;
  void (*crash)();
  std::vector<int> ending_signals;  // the signal the process may end by
};

void raise_segv() {
  ::raise(SIGSEGV);
}
void raise_bus() {
  ::raise(SIGBUS);
}
void raise_fpe() {
  ::raise(SIGFPE);
}
void raise_ill() {
  ::raise(SIGILL);
}
void raise_trap() {
  ::raise(SIGTRAP);
}
void raise_sys() {
  ::raise(SIGSYS);
}

const CrashCase kCrashCases[] = {
    {"abort", [] { std::abort(); }, {SIGABRT}},
    // An illegal instruction on x86, a breakpoint on ARM.
    {"trap instruction", [] { __builtin_trap(); }, {SIGILL, SIGTRAP}},
    {"SIGSEGV raised", raise_segv, {SIGSEGV}},
    {"SIGBUS raised", raise_bus, {SIGBUS}},
    {"SIGFPE raised", raise_fpe, {SIGFPE}},
    {"SIGILL raised", raise_ill, {SIGILL}},
    {"SIGTRAP raised", raise_trap, {SIGTRAP}},
    {"SIGSYS raised", raise_sys, {SIGSYS}},
};

TEST_F(PtyTest, ACrashRestoresTheTerminalBeforeTheProcessDies) {
  for (const CrashCase& c : kCrashCases) {
    SCOPED_TRACE(c.name);
    const auto ended_by_crash = [&c](int status) {
      return WIFSIGNALED(status) && std::find(c.ending_signals.begin(), c.ending_signals.end(),
                                              WTERMSIG(status)) != c.ending_signals.end();
    };
    EXPECT_EXIT(
        {
          Terminal terminal(slave_, slave_);
          c.crash();
        },
        ended_by_crash, "");
    expect_original_modes();
    EXPECT_NE(output_holding({"\x1b[?25h"}).find("\x1b[?25h"), std::string::npos);
    ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &original_), 0);
  }
}

// Modes that another program set while the run had the terminal are that program's to give
// back, however the run lets the terminal go; so are the keys typed for it meanwhile. The
// restore sequence still goes out: the pen and the cursor are as the run's screen left them.
TEST_F(PtyTest, ModesAnotherProgramSetMeanwhileAreLeftToIt) {
  const struct {
    const char* what;
    std::function<void(Terminal&)> let_go;
  } ways[] = {
      {"the end", [](Terminal&) {}},
      {"the end by a signal", [](Terminal& terminal) { terminal.stop_waiting(); }},
      {"a stop", [](Terminal& terminal) { terminal.give_back(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    termios pager{};
    {
      Terminal terminal(slave_, slave_);
      pager = pager_takes_the_terminal();
      ASSERT_EQ(::write(master_, "q", 1), 1);
      way.let_go(terminal);
      expect_modes(pager);
    }
    expect_modes(pager);
    EXPECT_NE(output_holding({"\x1b[?25h"}).find("\x1b[?25h"), std::string::npos);
    EXPECT_EQ(next_key(), "q");
    ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &original_), 0);
  }
}

// A stop and a continue in the middle of the run give the found modes back and take the
// terminal again, as long as nobody else took it.
TEST_F(PtyTest, AStopGivesTheModesBackAndAContinueTakesThemAgain) {
  Terminal terminal(slave_, slave_);
  const termios raw = modes();
  terminal.give_back();
  expect_original_modes();
  terminal.take_again();
  expect_modes(raw);
}

TEST_F(PtyTest, ACrashLeavesModesThatAnotherProgramSetMeanwhile) {
  EXPECT_EXIT(
      {
        Terminal terminal(slave_, slave_);
        pager_takes_the_terminal();
        std::abort();
      },
      testing::KilledBySignal(SIGABRT), "");
  termios pager = original_;
  pager.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  expect_modes(pager);
  EXPECT_NE(output_holding({"\x1b[?25h"}).find("\x1b[?25h"), std::string::npos);
}

TEST_F(PtyTest, TerminalSizeIsTheWindowSize) {
  const winsize size{30, 100, 0, 0};
  ASSERT_EQ(::ioctl(slave_, TIOCSWINSZ, &size), 0);
  EXPECT_EQ(terminal_size(slave_), (TerminalSize{30, 100}));
}

TEST(TerminalSizeTest, IsTheScreenSizeWhenTheFdIsNoTerminal) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_EQ(terminal_size(fds[0]), (TerminalSize{25, 80}));
  ::close(fds[0]);
  ::close(fds[1]);
}

// What was typed and not read, a line and half a line, is dropped; the modes are left alone.
TEST_F(PtyTest, DroppedTypedInputIsNeverRead) {
  ASSERT_EQ(::write(master_, "next path\nhalf", 14), 14);
  // The terminal takes the typing in its own time; it has once its first line can be read.
  ASSERT_TRUE(wait_until([&] {
    int readable = 0;
    return ::ioctl(slave_, FIONREAD, &readable) == 0 && readable == 10;
  }));
  drop_typed_input(slave_);
  expect_original_modes();
  ASSERT_EQ(::write(master_, "new\n", 4), 4);
  char buffer[64];
  const ssize_t n = ::read(slave_, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n > 0 ? n : 0)), "new\n");
}

}  // namespace
}  // namespace zambro
