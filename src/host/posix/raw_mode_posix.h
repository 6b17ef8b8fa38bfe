// The raw mode a run puts its terminal in, and how the run tells at its end whether the
// terminal is still in it. Another program on the same terminal (a pager reading the run's
// standard output) may set modes of its own meanwhile; the modes the run found at its start are
// given back only while the terminal still has the run's, for otherwise the other program owns
// them and will give back its own.
#pragma once

#include <termios.h>

namespace zambro {

// `found` with no echo, no line editing, Ctrl-C and Ctrl-\ as the bytes 03h and 1Ch, no flow
// control, no output processing, eight-bit characters; a read returns each byte as it comes.
termios raw_mode(termios found);

// True when `now` still has what raw_mode(found) set for the line discipline, `raw` being that
// result. Only the fields that raw mode sets count, and of those not the character size and
// parity: a driver may refuse those or keep its own (a pseudo-terminal has none, a serial
// adapter may not switch parity), and it flips FLUSHO and PENDIN by itself. Async-signal-safe:
// the crash restore calls it.
bool has_raw_mode(const termios& now, const termios& raw) noexcept;

}  // namespace zambro
