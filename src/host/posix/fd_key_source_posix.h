// A key source that reads a file descriptor: the terminal in raw mode, or a standard input
// redirected from a file or a pipe. Bytes are read in chunks and decoded by a KeyDecoder.
//
// Every wait is a poll(2) of the input together with the host's wake descriptors (the signal
// and resize self-pipes), so that a signal or a resize is acted on while the program waits for
// a key. The end of the input, and any read error, closes the source for good: from then on
// read_key() answers kEndOfInput at once, every time, and never polls again.
//
// In terminal mode a lone Esc is told from the start of an escape sequence by a wait of 25 ms
// for the next byte; typeahead is discarded from the terminal's buffer too. In pipe mode there
// is no timed wait, and only the bytes already read are ever discarded, so that discarding
// never drains the rest of a file. Pipe mode is unattended input, so every key it reads for a
// field passes the TypedLineCheck: a line that cannot be typed ends the run with InputRefused,
// and a line that a field refuses is told to the on_line_refused hook.
#pragma once

#include <poll.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "host/terminal/key_decoder.h"
#include "host/typed_line_check.h"
#include "screen/key_source.h"

namespace zambro {

struct KeySourceHooks {
  // Called before every wait that may block, so that the display can draw what is pending.
  std::function<void()> before_wait = {};
  // Polled together with the input.
  std::vector<int> wake_fds = {};
  // Called when one of wake_fds is readable; the wait goes on when it returns.
  // REQUIRES: it drains the descriptor (or throws), else the wait would wake at once again.
  std::function<void(int fd)> on_wake = {};
  // Called once when the input ends or fails for good; it may throw to end the run.
  std::function<void()> on_closed = {};
  // Called for Ctrl-Z at a terminal (kSuspend), which is then not handed on; the read goes on
  // when it returns. Without it Ctrl-Z is a key without function.
  std::function<void()> on_suspend = {};
  // Called in pipe mode when a field refused the line just entered, with the note that names
  // it (TypedLineCheck::refusal_note); the host writes it where the user will read it.
  std::function<void(const std::string& note)> on_line_refused = {};
  // True while no key may be read, because nobody can see what it would do (the terminal is
  // too small for the screen): keys typed meanwhile wait unread in the input, and the source
  // waits for the wake descriptors alone. Asked again after every wake, so that a resize that
  // makes the screen visible lets the keys in.
  std::function<bool()> input_held = {};
  // Asked by break_pending() before it looks at the terminal: false answers "no break" without
  // a look, and what was typed stays unread for a later one. Without it every call looks.
  std::function<bool()> break_look_due = {};
};

class FdKeySource final : public KeySource {
 public:
  static constexpr int kEscapeWaitMs = 25;
  static constexpr int kKeyPressPauseMs = 150;

  // The source does not own `fd`; it must stay open while the source reads it. `encoding` is
  // kAsMarked for standard input from a file or a pipe, which a byte-order mark may open.
  explicit FdKeySource(int fd = 0, KeyDecoder::Mode mode = KeyDecoder::Mode::kTerminal,
                       KeySourceHooks hooks = {},
                       KeyDecoder::Encoding encoding = KeyDecoder::Encoding::kUtf8);

  Key read_key() override;
  void discard_typeahead() override;
  void wait_for_key_press() override;
  // In terminal mode, reads what is typed ahead without waiting and looks for a break among
  // it, handing a Ctrl-Z among it to on_suspend; in pipe mode always false.
  bool break_pending() override;
  // In pipe mode, hands the note on the refused line to on_line_refused; at a terminal nothing.
  void line_refused(ItemRefusal why) override;

 private:
  enum class Wait { kInputReady, kTimedOut, kFailed };

  Key next_key();
  // Waits for the input (or, with watch_input false or while the input is held, only for the
  // wake descriptors) for up to `timeout_ms`, or for ever when it is negative.
  Wait wait(int timeout_ms, bool watch_input);
  bool input_held() const { return hooks_.input_held && hooks_.input_held(); }
  // Waits, for the wake descriptors alone, until the input is no longer held.
  void wait_while_held();
  void call_wake_hooks();
  void read_chunk();
  void drain_readable_input();
  void close_input();

  int fd_;
  KeyDecoder decoder_;
  TypedLineCheck typed_lines_;
  KeySourceHooks hooks_;
  bool closed_ = false;
  std::vector<pollfd> poll_fds_;  // the input first, then the wake descriptors
  std::array<char, 4096> chunk_{};
};

}  // namespace zambro
