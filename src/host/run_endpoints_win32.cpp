// The run endpoints on Windows. The screen is drawn when standard output is a console and the
// keys can come from it: standard input is that console, or every path was given (the keys
// are then only Ctrl-C and the key wait, read from the console's own input, CONIN$). In every
// other case the run is unattended, as on any host: the paths are read as lines from standard
// input and the final screen goes to standard output. A console that refuses
// virtual-terminal mode (before Windows 10) cannot show the screen: the run is unattended
// there too, after a note on standard error that says why.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h
#include <string_view>

#include "host/console_win32.h"
#include "host/fd_write.h"
#include "host/run_endpoints.h"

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
  const bool input_is_console = is_console(console_handle(0));
  const bool output_is_console = is_console(console_handle(1));
  const bool may_draw = output_is_console && (input_is_console || all_paths_given);
  if (may_draw && !takes_virtual_terminal_sequences(console_handle(1))) {
    write_all(2, kNoVirtualTerminalNote);
  } else if (may_draw) {
    RunFacts facts;
    facts.input_is_terminal = input_is_console;
    facts.output = OutputKind::kKeysTerminal;
    facts.all_paths_given = all_paths_given;
    // A console takes escape sequences once its virtual-terminal mode is on, whatever TERM
    // says (a variable that Windows itself never sets).
    facts.term = "console";
    if (!input_is_console) controlling_terminal_fd_ = open_console_input();
    facts.controlling_terminal = input_is_console || controlling_terminal_fd_ >= 0;
    mode_ = choose_run_mode(facts);
    return;
  }
  RunFacts unattended;
  unattended.all_paths_given = all_paths_given;
  unattended.controlling_terminal = false;
  mode_ = choose_run_mode(unattended);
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
