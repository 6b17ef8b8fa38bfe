// Reads back one word as a POSIX shell with $'...' (bash, ksh, zsh) reads it, for the forms that
// shell_quoted() writes: plain characters, '...', $'...' with its backslash escapes, and \'.
// Tests use it to show that a quoted name names the very file, whatever bytes it holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zambro {

// The bytes the word stands for; nullopt when it is not one whole word of those forms (an
// unclosed quote, an unknown escape, a blank or another character a shell reads specially).
inline std::optional<std::string> shell_word(std::string_view word) {
  std::string bytes;
  std::size_t i = 0;
  const auto at = [&](std::size_t k) { return k < word.size() ? word[k] : '\0'; };
  while (i < word.size()) {
    if (word[i] == '\'') {
      const std::size_t close = word.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      bytes.append(word.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (word[i] == '\\' && at(i + 1) == '\'') {
      bytes += '\'';
      i += 2;
    } else if (word[i] == '$' && at(i + 1) == '\'') {
      for (i += 2;; ++i) {
        if (i >= word.size()) return std::nullopt;
        if (word[i] == '\'') break;
        if (word[i] != '\\') {
          bytes += word[i];
          continue;
        }
        const char escape = at(++i);
        constexpr std::string_view kLetters = "abtnvfr";
        constexpr std::string_view kBytes = "\a\b\t\n\v\f\r";
        if (const std::size_t letter = kLetters.find(escape); letter != std::string_view::npos) {
          bytes += kBytes[letter];
        } else if (escape == '\\' || escape == '\'') {
          bytes += escape;
        } else if (escape >= '0' && escape <= '7') {
          int value = 0;
          for (int digits = 0; digits < 3 && at(i) >= '0' && at(i) <= '7'; ++digits, ++i) {
            value = value * 8 + (at(i) - '0');
          }
          --i;
          bytes += static_cast<char>(value);
        } else {
          return std::nullopt;
        }
      }
      ++i;
    } else if (std::string_view(" \t\n\"\\$`;&|<>()*?[#~").find(word[i]) !=
               std::string_view::npos) {
      return std::nullopt;
    } else {
      bytes += word[i++];
    }
  }
  return bytes;
}

}  // namespace zambro
