#include "host/win32/console_key_source_win32.h"

#include <array>
#include <chrono>
#include <utility>

#include "host/win32/console_win32.h"

namespace zambro {
namespace {

using Clock = std::chrono::steady_clock;

// The longest a wait sleeps before it looks again: the input, the size and the run end.
constexpr int kTurnMs = 20;

int milliseconds_until(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

ConsoleKeyEvent event_of(const KEY_EVENT_RECORD& key) {
  return {.key_down = key.bKeyDown != 0,
          .repeat_count = key.wRepeatCount,
          .virtual_key = key.wVirtualKeyCode,
          .character = static_cast<char16_t>(key.uChar.UnicodeChar),
          .control_keys = key.dwControlKeyState};
}

}  // namespace

ConsoleKeySource::ConsoleKeySource(HANDLE input, ConsoleKeyHooks hooks)
    : input_(input), hooks_(std::move(hooks)) {}

Key ConsoleKeySource::read_key() {
  for (;;) {
    // Keys already read wait too: none is acted on unseen.
    wait_while_held();
    if (std::optional<Key> key = decoder_.next()) {
      // A console has no jobs to stop: Ctrl-Z is a key without function.
      if (key->kind == KeyKind::kSuspend) return {KeyKind::kNoFunction};
      return *key;
    }
    const bool escape_wait = decoder_.waiting_for_more();
    if (wait(escape_wait ? kEscapeWaitMs : -1, true) == Wait::kTimedOut) {
      decoder_.timeout();
    } else {
      read_events();
    }
  }
}

void ConsoleKeySource::discard_typeahead() {
  decoder_.clear();
  take_console_break();
  ::FlushConsoleInputBuffer(input_);
}

void ConsoleKeySource::wait_for_key_press() {
  wait_while_held();
  // The pause keeps the keys of a hand still typing from dismissing what the screen shows.
  wait(kKeyPressPauseMs, false);
  discard_typeahead();
  // Any key ends the wait, one that no field could take too.
  read_key();
}

bool ConsoleKeySource::break_pending() {
  if (input_held()) return false;
  if (input_ready()) read_events();
  bool found = false;
  while (std::optional<Key> key = decoder_.next()) found |= key->kind == KeyKind::kBreak;
  return found;
}

ConsoleKeySource::Wait ConsoleKeySource::wait(int timeout_ms, bool watch_input) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (hooks_.run_end_check) hooks_.run_end_check();
    on_idle();
    const bool watching = watch_input && !input_held();
    if (watching && input_ready()) return Wait::kInputReady;
    const int left = timeout_ms < 0 ? kTurnMs : milliseconds_until(deadline);
    if (left == 0) return Wait::kTimedOut;
    std::array<HANDLE, 2> handles{};
    DWORD count = 0;
    if (watching) handles[count++] = input_;
    if (const HANDLE event = console_break_event(); event != nullptr) handles[count++] = event;
    const auto turn = static_cast<DWORD>(left < kTurnMs ? left : kTurnMs);
    if (count == 0) {
      ::Sleep(turn);
    } else {
      ::WaitForMultipleObjects(count, handles.data(), FALSE, turn);
    }
  }
}

void ConsoleKeySource::wait_while_held() {
  while (input_held()) wait(kTurnMs, false);
}

bool ConsoleKeySource::input_ready() {
  if (take_console_break()) {
    // The keys typed before it, already in the input, come first.
    read_events();
    decoder_.feed("\x03");
    return true;
  }
  DWORD waiting = 0;
  return ::GetNumberOfConsoleInputEvents(input_, &waiting) != 0 && waiting > 0;
}

void ConsoleKeySource::read_events() {
  bool resized = false;
  for (;;) {
    // ReadConsoleInputW waits for an event: it is called only while some are waiting.
    DWORD waiting = 0;
    if (::GetNumberOfConsoleInputEvents(input_, &waiting) == 0 || waiting == 0) break;
    std::array<INPUT_RECORD, 64> records{};
    DWORD count = 0;
    if (::ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &count) ==
        0) {
      break;
    }
    for (DWORD i = 0; i < count; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == KEY_EVENT) {
        decoder_.feed(bytes_.translate(event_of(record.Event.KeyEvent)));
      } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        resized = true;
      }
    }
  }
  if (resized) on_idle();
}

}  // namespace zambro
