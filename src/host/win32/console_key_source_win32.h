// A key source that reads a Windows console's input events: key events become the bytes a
// terminal would send (console_key_bytes.h) and go through the one key decoder in terminal
// mode, so that the keys, a lone Esc after 25 ms, pastes and the break key read as on any
// terminal. A Ctrl-C that the console hands its control handler instead (console_win32.h)
// is the break key typed.
//
// Every wait also runs the run-end check (which throws when the run must end) and `on_idle`,
// at least every 20 ms and after each size event, so that the display notices a resize while
// the program waits for a key. Some consoles never signal their input handle while a wait
// with a timeout stands; the count of waiting events is asked at every turn as well.
#pragma once

#include <windows.h>

#include <functional>

#include "host/run_end_check.h"
#include "host/terminal/key_decoder.h"
#include "host/win32/console_key_bytes.h"
#include "screen/key_source.h"

namespace zambro {

struct ConsoleKeyHooks {
  RunEndCheck run_end_check = {};
  // Called at every turn of a wait and after a size event; may draw.
  std::function<void()> on_idle = {};
  // True while no key may be read, because nobody can see what it would do (the console is
  // too small for the screen): keys typed meanwhile wait unread.
  std::function<bool()> input_held = {};
};

class ConsoleKeySource final : public KeySource {
 public:
  static constexpr int kEscapeWaitMs = 25;
  static constexpr int kKeyPressPauseMs = 150;

  // REQUIRES: `input` is a console's input handle, open while the source reads it, and in the
  // modes that a Terminal sets.
  ConsoleKeySource(HANDLE input, ConsoleKeyHooks hooks);

  Key read_key() override;
  void discard_typeahead() override;
  void wait_for_key_press() override;
  bool break_pending() override;

 private:
  enum class Wait { kInputReady, kTimedOut };

  // Waits until input is ready (or, with watch_input false, only lets `timeout_ms` pass while
  // acting on the run end and on idle turns); for ever when `timeout_ms` is negative.
  Wait wait(int timeout_ms, bool watch_input);
  void wait_while_held();
  bool input_held() const { return hooks_.input_held && hooks_.input_held(); }
  // True when events wait in the input, or a break from the handler was fed.
  bool input_ready();
  void read_events();
  void on_idle() const {
    if (hooks_.on_idle) hooks_.on_idle();
  }

  HANDLE input_;
  ConsoleKeyHooks hooks_;
  ConsoleKeyBytes bytes_;
  KeyDecoder decoder_{KeyDecoder::Mode::kTerminal};
};

}  // namespace zambro
