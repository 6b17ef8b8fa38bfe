/*
 * Builds a display whose size, frames and resize answers all use one descriptor; its last callback
 * lets a pending signal throw before a resize is looked for.
 */
#include "host/tty_display.h"

#include "host/terminal.h"

namespace zambro {

TerminalDisplay make_tty_display(int output_fd) {
  return TerminalDisplay(
      terminal_size(output_fd),
      [output_fd](std::string_view bytes) { write_all(output_fd, bytes); },
      [] { return TerminalDisplay::Clock::now(); },
      [output_fd]() -> std::optional<TerminalSize> {
        throw_if_signalled();
        if (resize_pending()) return terminal_size(output_fd);
        return std::nullopt;
      });
}

}  // namespace zambro
