// The run endpoints on Windows (see console_run_mode.h for the choice): the keys from standard
// input or, when every path was given, from the console's own input (CONIN$), opened only
// then; the screen on standard output.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h
#include <string_view>

#include "host/fd_write.h"
#include "host/run_endpoints.h"
#include "host/win32/console_run_mode.h"
#include "host/win32/console_win32.h"

namespace zambro {
namespace {

constexpr std::string_view kNoVirtualTerminalNote =
    "zambro: this console has no virtual-terminal mode (Windows 10 and later have it), so the "
    "screen cannot be shown; the run is unattended\n";

// Asks the console to interpret escape sequences and gives it its mode back: the Terminal sets
// the mode for the run itself.
bool takes_virtual_terminal_sequences(HANDLE output) {
  DWORD mode = 0;
  if (::GetConsoleMode(output, &mode) == 0) return false;
  if (::SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) return false;
  ::SetConsoleMode(output, mode);
  return true;
}

// The console's own input as a C runtime descriptor, or -1.
int open_console_input() {
  const HANDLE input =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return -1;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(input), _O_RDONLY);
  if (fd < 0) ::CloseHandle(input);
  return fd;
}

}  // namespace

RunEndpoints::RunEndpoints(bool all_paths_given) {
  ConsoleRunFacts facts;
  facts.input_is_console = is_console(console_handle(0));
  facts.output_is_console = is_console(console_handle(1));
  facts.all_paths_given = all_paths_given;
  if (console_may_draw(facts)) {
    facts.virtual_terminal = takes_virtual_terminal_sequences(console_handle(1));
    if (facts.virtual_terminal && !facts.input_is_console) {
      controlling_terminal_fd_ = open_console_input();
      facts.console_input = controlling_terminal_fd_ >= 0;
    }
  }
  const ConsoleRunChoice choice = choose_console_run_mode(facts);
  if (choice.tell_no_virtual_terminal) write_all(2, kNoVirtualTerminalNote);
  mode_ = choice.mode;
  if (!mode_.needs_controlling_terminal() && controlling_terminal_fd_ >= 0) {
    ::_close(controlling_terminal_fd_);
    controlling_terminal_fd_ = -1;
  }
}

RunEndpoints::~RunEndpoints() {
  if (controlling_terminal_fd_ >= 0) ::_close(controlling_terminal_fd_);
}

int RunEndpoints::key_fd() const {
  return mode_.keys == KeysFrom::kControllingTerminal ? controlling_terminal_fd_ : 0;
}

int RunEndpoints::screen_fd() const {
  return mode_.screen == ScreenTo::kStandardOutput ? 1 : -1;
}

}  // namespace zambro
