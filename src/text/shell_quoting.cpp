#include "text/shell_quoting.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "text/utf8_lead.h"

namespace zambro {
namespace {

// The length of the character at the start of `text` when it is well-formed UTF-8 and no
// control character; 0 when it is to be escaped, byte by byte.
std::size_t plain_character_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t first = byte(0);
  if (first < 0x80) return first < 0x20 || first == 0x7F ? 0 : 1;
  const std::optional<Utf8Lead> lead = utf8_lead(first);
  if (!lead) return 0;
  const std::size_t length = static_cast<std::size_t>(lead->continuation_bytes) + 1;
  if (text.size() < length) return 0;
  if (byte(1) < lead->second_low || byte(1) > lead->second_high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  // C2h 80h-9Fh is U+0080-U+009F, the C1 controls.
  if (first == 0xC2 && byte(1) <= 0x9F) return 0;
  return length;
}

void append_escape(std::string& out, std::uint8_t byte) {
  switch (byte) {
    case '\a':
      out += "\\a";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\v':
      out += "\\v";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      out += '\\';
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
      return;
  }
}

}  // namespace

bool needs_shell_quoting(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      ++i;
      continue;
    }
    const std::size_t length = plain_character_length(text.substr(i));
    if (length == 0) return true;
    i += length;
  }
  return false;
}

std::string shell_quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  out += '\'';
  // Inside $'...', which the next plain character closes with "''" (back into '...').
  bool escaping = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = plain_character_length(text.substr(i));
    if (length == 0) {
      if (!escaping) out += "'$'";
      escaping = true;
      append_escape(out, static_cast<std::uint8_t>(text[i]));
      ++i;
      continue;
    }
    if (text[i] == '\'') {
      // Closes either quoting, adds the quote, opens '...' again.
      out += "'\\''";
    } else {
      if (escaping) out += "''";
      out.append(text.substr(i, length));
    }
    escaping = false;
    i += length;
  }
  out += '\'';
  return out;
}

std::string shown_name(std::string_view text) {
  return needs_shell_quoting(text) ? shell_quoted(text) : std::string(text);
}

}  // namespace zambro
