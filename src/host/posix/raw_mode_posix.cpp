/*
 * Clears and sets bits in a copy of the terminal's modes, and compares two sets of modes through
 * the same three masks, so a flag added to a mask is both switched off and checked.
 */
#include "host/posix/raw_mode_posix.h"

namespace zambro {
namespace {

constexpr tcflag_t kRawOffInput = IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON;
constexpr tcflag_t kRawOffOutput = OPOST;
constexpr tcflag_t kRawOffLocal = ECHO | ECHONL | ICANON | ISIG | IEXTEN;

}  // namespace

termios raw_mode(termios found) {
  found.c_iflag &= ~kRawOffInput;
  found.c_oflag &= ~kRawOffOutput;
  found.c_lflag &= ~kRawOffLocal;
  found.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  found.c_cflag |= CS8;
  // POSIX lets these slots double as VEOF and VEOL while ICANON is on; a leftover Ctrl-D, 4, would
  // make a read wait for four bytes.
  found.c_cc[VMIN] = 1;
  found.c_cc[VTIME] = 0;
  return found;
}

bool has_raw_mode(const termios& now, const termios& raw) noexcept {
  return (now.c_iflag & kRawOffInput) == (raw.c_iflag & kRawOffInput) &&
         (now.c_oflag & kRawOffOutput) == (raw.c_oflag & kRawOffOutput) &&
         (now.c_lflag & kRawOffLocal) == (raw.c_lflag & kRawOffLocal) &&
         now.c_cc[VMIN] == raw.c_cc[VMIN] && now.c_cc[VTIME] == raw.c_cc[VTIME];
}

}  // namespace zambro
