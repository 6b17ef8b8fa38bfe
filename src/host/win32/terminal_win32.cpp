// The Windows console as the terminal of a run: virtual-terminal output (the ANSI writer's
// sequences) and input (the key decoder's), UTF-8 both ways, keys one at a time without echo or
// line editing, window size changes reported as input. What the console had before, its input
// and output modes, its code pages and its cursor, is put back at every end: the destructor,
// a crash (an unhandled exception or abort), and a closed window, whose handler the system
// calls on a thread of its own before it ends the process.
#include <io.h>
#include <windows.h>
// after windows.h
#include <atomic>
#include <csignal>
#include <string_view>

#include "host/terminal.h"
#include "host/terminal/restore_sequence.h"
#include "host/win32/console_win32.h"

namespace zambro {

namespace {

// What the console had before the run.
struct ConsoleModes {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  bool output_is_console = false;
  UINT input_code_page = 0;
  UINT output_code_page = 0;
  CONSOLE_CURSOR_INFO cursor{};
  bool cursor_saved = false;
  // The buffer's size, changed only for a console that passes sequences on.
  COORD buffer_size{};
  bool buffer_widened = false;
};

}  // namespace

struct Terminal::SavedModes : ConsoleModes {};

namespace {

// The input: keys as virtual-terminal sequences, size changes as events; no echo, no line
// editing, Ctrl-C not processed (so that it is a key). QuickEdit and the insert mode stay as
// the user set them.
constexpr DWORD kKeptInputModes =
    ENABLE_EXTENDED_FLAGS | ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE;
constexpr DWORD kRunInputModes = ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_WINDOW_INPUT;
// The output: sequences interpreted (and, where the console has it, DISABLE_NEWLINE_AUTO_RETURN).
constexpr DWORD kRunOutputModes = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;

// What the crash restore and the close handler give back; set while a Terminal holds the
// console. The handler runs on another thread, hence the atomic.
std::atomic<const ConsoleModes*> g_held{nullptr};
std::atomic<bool> g_break_typed{false};
std::atomic<bool> g_passes_sequences_on{false};

// The row of a console that passes sequences on, which counts each character of them as a
// cell: wide enough that it never breaks a frame, for its cursor is brought home long before
// it gets near the end (tty_display_win32.cpp).
constexpr SHORT kPassingBufferColumns = 32000;

HANDLE g_break_event = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_earlier_filter = nullptr;
void (*g_earlier_abort)(int) = SIG_DFL;

void write_restore_sequence(HANDLE output) {
  DWORD written = 0;
  ::WriteFile(output, kRestoreSequence.data(), static_cast<DWORD>(kRestoreSequence.size()),
              &written, nullptr);
}

// The console that passes sequences on has counted them into its cursor's column: it is put
// back at the start of its row, where the display left the terminal's cursor, so that the
// lines written after the run wrap where the terminal does.
void narrow_buffer(const ConsoleModes& saved) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(saved.output, &info) != 0) {
    ::SetConsoleCursorPosition(saved.output, {0, info.dwCursorPosition.Y});
  }
  ::SetConsoleScreenBufferSize(saved.output, saved.buffer_size);
}

// Only system calls: it runs on a crash and on the close handler's thread too.
void restore_console(const ConsoleModes& saved) {
  if (saved.output_is_console) {
    write_restore_sequence(saved.output);
    ::SetConsoleMode(saved.output, saved.output_mode);
    if (saved.cursor_saved) ::SetConsoleCursorInfo(saved.output, &saved.cursor);
    if (saved.buffer_widened) narrow_buffer(saved);
  }
  ::SetConsoleMode(saved.input, saved.input_mode);
  if (saved.input_code_page != 0) ::SetConsoleCP(saved.input_code_page);
  if (saved.output_code_page != 0) ::SetConsoleOutputCP(saved.output_code_page);
}

void restore_held_console() {
  if (const ConsoleModes* saved = g_held.exchange(nullptr)) restore_console(*saved);
}

LONG WINAPI restore_on_crash(EXCEPTION_POINTERS* exception) {
  restore_held_console();
  return g_earlier_filter != nullptr ? g_earlier_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void restore_on_abort(int signal_number) {
  restore_held_console();
  std::signal(signal_number, g_earlier_abort);
  std::raise(signal_number);
}

// Called before the handlers installed earlier (the run-ending ones of signals_win32.cpp).
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (g_held.load() == nullptr) return FALSE;
      g_break_typed = true;
      if (g_break_event != nullptr) ::SetEvent(g_break_event);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // The console is given back now, for the process may be ended at any moment; the
      // handlers after this one end the run.
      restore_held_console();
      return FALSE;
    default:
      return FALSE;
  }
}

void set_run_modes(const ConsoleModes& saved) {
  ::SetConsoleMode(saved.input, (saved.input_mode & kKeptInputModes) | kRunInputModes);
  if (!saved.output_is_console) return;
  // Waiting to wrap, as a terminal does, keeps the last cell of the last row from scrolling
  // the screen; a console that refuses it gets the other modes all the same.
  if (::SetConsoleMode(saved.output,
                       saved.output_mode | kRunOutputModes | DISABLE_NEWLINE_AUTO_RETURN) == 0) {
    ::SetConsoleMode(saved.output, saved.output_mode | kRunOutputModes);
  }
}

// A console that acts on sequences does not move its cursor for one that draws nothing; one
// that keeps the bytes as characters moves it by their number.
bool passes_sequences_on(HANDLE output) {
  constexpr std::string_view kInvisible = "\x1b[0m";
  CONSOLE_SCREEN_BUFFER_INFO before{};
  CONSOLE_SCREEN_BUFFER_INFO after{};
  DWORD written = 0;
  return ::GetConsoleScreenBufferInfo(output, &before) != 0 &&
         ::WriteFile(output, kInvisible.data(), static_cast<DWORD>(kInvisible.size()), &written,
                     nullptr) != 0 &&
         ::GetConsoleScreenBufferInfo(output, &after) != 0 &&
         after.dwCursorPosition.X != before.dwCursorPosition.X;
}

void widen_buffer(ConsoleModes& saved) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(saved.output, &info) == 0) return;
  saved.buffer_size = info.dwSize;
  saved.buffer_widened =
      ::SetConsoleScreenBufferSize(saved.output, {kPassingBufferColumns, info.dwSize.Y}) != 0;
}

}  // namespace

bool console_passes_sequences_on() {
  return g_passes_sequences_on.load();
}

HANDLE console_handle(int fd) {
  return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && handle != nullptr && ::GetConsoleMode(handle, &mode);
}

TerminalSize console_window_size(HANDLE handle) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (::GetConsoleScreenBufferInfo(handle, &info) == 0) return {};
  return {.rows = info.srWindow.Bottom - info.srWindow.Top + 1,
          .columns = info.srWindow.Right - info.srWindow.Left + 1};
}

bool take_console_break() {
  if (!g_break_typed.exchange(false)) return false;
  if (g_break_event != nullptr) ::ResetEvent(g_break_event);
  return true;
}

HANDLE console_break_event() {
  return g_break_event;
}

Terminal::Terminal(int input_fd, int output_fd) {
  const HANDLE input = console_handle(input_fd);
  DWORD input_mode = 0;
  if (input == INVALID_HANDLE_VALUE || ::GetConsoleMode(input, &input_mode) == 0) return;
  saved_ = std::make_unique<SavedModes>();
  saved_->input = input;
  saved_->input_mode = input_mode;
  saved_->output = console_handle(output_fd);
  saved_->output_is_console = ::GetConsoleMode(saved_->output, &saved_->output_mode) != 0;
  saved_->input_code_page = ::GetConsoleCP();
  saved_->output_code_page = ::GetConsoleOutputCP();
  saved_->cursor_saved =
      saved_->output_is_console && ::GetConsoleCursorInfo(saved_->output, &saved_->cursor) != 0;

  if (g_break_event == nullptr) g_break_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  g_held = saved_.get();
  g_earlier_filter = ::SetUnhandledExceptionFilter(restore_on_crash);
  g_earlier_abort = std::signal(SIGABRT, restore_on_abort);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);

  ::SetConsoleCP(CP_UTF8);
  ::SetConsoleOutputCP(CP_UTF8);
  set_run_modes(*saved_);
  if (saved_->output_is_console && passes_sequences_on(saved_->output)) {
    widen_buffer(*saved_);
    // Such a console shows its own cursor after every write while it takes it as shown: it is
    // hidden, and the display's sequences show it where a field waits.
    CONSOLE_CURSOR_INFO hidden = saved_->cursor;
    hidden.bVisible = FALSE;
    if (saved_->cursor_saved) ::SetConsoleCursorInfo(saved_->output, &hidden);
    g_passes_sequences_on = true;
  }
}

Terminal::~Terminal() {
  if (!saved_) return;
  restore_held_console();
  g_passes_sequences_on = false;
  ::SetConsoleCtrlHandler(on_console_event, FALSE);
  std::signal(SIGABRT, g_earlier_abort);
  ::SetUnhandledExceptionFilter(g_earlier_filter);
  take_console_break();
}

void Terminal::give_back() {
  if (saved_) restore_console(*saved_);
}

void Terminal::take_again() {
  if (!saved_) return;
  ::SetConsoleCP(CP_UTF8);
  ::SetConsoleOutputCP(CP_UTF8);
  set_run_modes(*saved_);
}

bool in_foreground(int) {
  // A console has no jobs: a program that has one owns it.
  return true;
}

void drop_typed_input(int fd) {
  const HANDLE input = console_handle(fd);
  if (is_console(input)) ::FlushConsoleInputBuffer(input);
}

TerminalSize terminal_size(int fd) {
  return console_window_size(console_handle(fd));
}

}  // namespace zambro
