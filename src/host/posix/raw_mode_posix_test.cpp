#include "host/posix/raw_mode_posix.h"

#include <gtest/gtest.h>

#include <functional>

namespace zambro {
namespace {

// The modes of a shell's terminal as `stty sane` leaves them.
termios sane_modes() {
  termios modes{};
  modes.c_iflag = BRKINT | ICRNL | IMAXBEL | IXON | IUTF8;
  modes.c_oflag = OPOST | ONLCR;
  modes.c_cflag = CREAD | CS7 | PARENB | HUPCL;
  modes.c_lflag = ISIG | ICANON | IEXTEN | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  modes.c_cc[VINTR] = 3;
  modes.c_cc[VEOF] = 4;
  return modes;
}

TEST(RawModeTest, TurnsOffWhatWouldTakeKeysOrBytesAwayAndKeepsTheRest) {
  const termios found = sane_modes();
  const termios raw = raw_mode(found);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL | BRKINT), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
  // What raw mode does not concern stays as found.
  EXPECT_EQ(raw.c_iflag & IUTF8, static_cast<tcflag_t>(IUTF8));
  EXPECT_EQ(raw.c_oflag & ONLCR, static_cast<tcflag_t>(ONLCR));
  EXPECT_EQ(raw.c_lflag & ECHOCTL, static_cast<tcflag_t>(ECHOCTL));
  EXPECT_EQ(raw.c_cc[VINTR], 3);
}

// Whether the terminal is still the run's after a change someone made to its raw mode: only a
// change of what raw mode sets for the line discipline means that another program took it.
TEST(RawModeTest, TheTerminalIsStillTheRunsUnlessItsRawModeWasUndone) {
  const struct {
    const char* what;
    std::function<void(termios&)> change;
    bool still_raw;
  } cases[] = {
      {"nothing changed", [](termios&) {}, true},
      {"the driver flushes output", [](termios& m) { m.c_lflag |= FLUSHO; }, true},
      {"the driver holds input for a reprint", [](termios& m) { m.c_lflag |= PENDIN; }, true},
      {"the driver keeps its parity", [](termios& m) { m.c_cflag |= PARENB; }, true},
      {"the driver keeps its character size",
       [](termios& m) { m.c_cflag = (m.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7; }, true},
      {"another speed", [](termios& m) { cfsetospeed(&m, B9600); }, true},
      {"another interrupt key", [](termios& m) { m.c_cc[VINTR] = 7; }, true},
      {"a pager's mode: signals on", [](termios& m) { m.c_lflag |= ISIG; }, false},
      {"line editing on", [](termios& m) { m.c_lflag |= ICANON; }, false},
      {"echo on", [](termios& m) { m.c_lflag |= ECHO; }, false},
      {"output processing on", [](termios& m) { m.c_oflag |= OPOST; }, false},
      {"flow control on", [](termios& m) { m.c_iflag |= IXON; }, false},
      {"Enter read as a newline", [](termios& m) { m.c_iflag |= ICRNL; }, false},
      {"reads that wait for two bytes", [](termios& m) { m.c_cc[VMIN] = 2; }, false},
      {"reads that time out", [](termios& m) { m.c_cc[VTIME] = 5; }, false},
      {"the shell's modes again", [](termios& m) { m = sane_modes(); }, false},
  };
  const termios raw = raw_mode(sane_modes());
  for (const auto& c : cases) {
    termios now = raw;
    c.change(now);
    EXPECT_EQ(has_raw_mode(now, raw), c.still_raw) << c.what;
  }
}

}  // namespace
}  // namespace zambro
