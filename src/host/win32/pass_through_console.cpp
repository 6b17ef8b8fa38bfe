/*
 * Steps over the escape sequences at the front of the bytes that leave the cursor alone, until one
 * places it or anything else makes the answer false.
 */
#include "host/win32/pass_through_console.h"

#include <cstddef>

namespace zambro {
namespace {

bool is_parameter_byte(char c) {
  return (c >= '0' && c <= '9') || c == ';' || c == '?' || c == ' ';
}

}  // namespace

bool begins_with_cursor_placement(std::string_view bytes) {
  std::size_t at = 0;
  // Here at never exceeds the size, so substr cannot throw; at the end it gives an empty view.
  while (bytes.substr(at, 2) == "\x1b[") {
    std::size_t end = at + 2;
    while (end < bytes.size() && is_parameter_byte(bytes[end])) ++end;
    if (end == bytes.size()) return false;
    const char final_byte = bytes[end];
    if (final_byte == 'H') return true;
    // SGR, the modes set and reset, the cursor's shape: nothing moves.
    if (final_byte != 'm' && final_byte != 'h' && final_byte != 'l' && final_byte != 'q') {
      return false;
    }
    at = end + 1;
  }
  return false;
}

}  // namespace zambro
