#include "host/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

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
  void expect_original_modes() const {
    const termios now = modes();
    EXPECT_EQ(now.c_lflag, original_.c_lflag);
    EXPECT_EQ(now.c_iflag, original_.c_iflag);
    EXPECT_EQ(now.c_oflag, original_.c_oflag);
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

TEST_F(PtyTest, ACrashRestoresTheTerminalBeforeTheProcessDies) {
  EXPECT_EXIT(
      {
        Terminal terminal(slave_, slave_);
        std::abort();
      },
      testing::KilledBySignal(SIGABRT), "");
  expect_original_modes();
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
  // The size ioctl fails on a pipe, which leaves the defaults of TerminalSize.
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
