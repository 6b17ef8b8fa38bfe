// The console's events as the run sees them: each one ends the run once, through the same
// run-end check as a POSIX signal, and a wait for piped keys ends with it.
#include "host/win32/console_events_win32.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "host/interrupted.h"
#include "host/piped_keys.h"
#include "host/signals.h"

namespace zambro {
namespace {

int signal_taken() {
  try {
    throw_if_signalled();
  } catch (const Interrupted& interrupted) {
    return interrupted.signal_number;
  }
  return 0;
}

TEST(ConsoleEvents, EachEventEndsTheRunOnceAsItsSignal) {
  install_signal_handlers();
  const struct {
    DWORD event;
    int signal_number;
  } cases[] = {{CTRL_C_EVENT, SIGINT}, {CTRL_BREAK_EVENT, SIGBREAK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(on_console_event(c.event), TRUE);
    EXPECT_EQ(::WaitForSingleObject(run_end_event(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(signal_taken(), c.signal_number);
    EXPECT_EQ(signal_taken(), 0);
    EXPECT_EQ(::WaitForSingleObject(run_end_event(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  }
}

TEST(ConsoleEvents, AWaitForPipedKeysEndsWithTheRun) {
  install_signal_handlers();
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(::CreatePipe(&read_end, &write_end, nullptr, 0));
  const HANDLE saved_input = ::GetStdHandle(STD_INPUT_HANDLE);
  ::SetStdHandle(STD_INPUT_HANDLE, read_end);
  const auto keys = make_piped_keys(throw_if_signalled, {});
  ::SetStdHandle(STD_INPUT_HANDLE, saved_input);
  // Nothing is ever written: only the event can end the wait.
  std::thread ctrl_c([] {
    ::Sleep(50);
    on_console_event(CTRL_C_EVENT);
  });
  int ended_by = 0;
  try {
    keys->read_key();
  } catch (const Interrupted& interrupted) {
    ended_by = interrupted.signal_number;
  }
  ctrl_c.join();
  EXPECT_EQ(ended_by, SIGINT);
  // The reader thread's read ends with the pipe.
  ::CloseHandle(write_end);
}

TEST(PipedKeys, ReadTypedLinesToTheEndOfThePipe) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(::CreatePipe(&read_end, &write_end, nullptr, 0));
  DWORD written = 0;
  ASSERT_TRUE(::WriteFile(write_end, "A\r\n", 3, &written, nullptr));
  ::CloseHandle(write_end);
  const HANDLE saved_input = ::GetStdHandle(STD_INPUT_HANDLE);
  ::SetStdHandle(STD_INPUT_HANDLE, read_end);
  const auto keys = make_piped_keys({}, {});
  ::SetStdHandle(STD_INPUT_HANDLE, saved_input);
  EXPECT_EQ(keys->read_key().kind, KeyKind::kCharacter);
  EXPECT_EQ(keys->read_key().kind, KeyKind::kEnter);
  EXPECT_EQ(keys->read_key().kind, KeyKind::kEndOfInput);
  EXPECT_EQ(keys->read_key().kind, KeyKind::kEndOfInput);
}

}  // namespace
}  // namespace zambro
