/*
 * Splits the process's wide command line and converts each argument to UTF-8, so characters that
 * the narrow argv cannot hold survive.
 */
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "host/command_line_arguments.h"
#include "host/win32/wide_text_win32.h"

namespace zambro {

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** const wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // Narrow fallback when the split fails, also without the program name; argc must be at least 1.
  if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(to_utf8(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace zambro
