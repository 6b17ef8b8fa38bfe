// Reads back words as a POSIX shell with $'...' (bash, ksh, zsh) reads them, for the forms that
// shell_quoted() writes: '...', $'...' with its backslash escapes, \' and plain characters.
// Tests use it to show that a quoted name names the very file, whatever bytes it holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zambro {

namespace shell_word_detail {

// Reads the $'...' whose text starts at `i` (after "$'") into `bytes`; the index after its
// closing quote, or nullopt when it is unclosed or holds an escape this reader does not know.
inline std::optional<std::size_t> read_dollar_quoted(std::string_view word, std::size_t i,
                                                     std::string& bytes) {
  const auto at = [&](std::size_t k) { return k < word.size() ? word[k] : '\0'; };
  for (; i < word.size(); ++i) {
    if (word[i] == '\'') return i + 1;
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
  return std::nullopt;
}

// Reads the quoted segment at `i` ('...', $'...' or \') into `bytes`: the index after it;
// `i` itself when none starts there; nullopt when it is malformed.
inline std::optional<std::size_t> read_quoted(std::string_view word, std::size_t i,
                                              std::string& bytes) {
  const std::string_view rest = word.substr(i);
  if (rest.starts_with('\'')) {
    const std::size_t close = word.find('\'', i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    bytes.append(word.substr(i + 1, close - i - 1));
    return close + 1;
  }
  if (rest.starts_with("\\'")) {
    bytes += '\'';
    return i + 2;
  }
  if (rest.starts_with("$'")) return read_dollar_quoted(word, i + 2, bytes);
  return i;
}

}  // namespace shell_word_detail

// The bytes the word stands for; nullopt when it is not one whole word of those forms (an
// unclosed quote, an unknown escape, a blank or another character a shell reads specially).
inline std::optional<std::string> shell_word(std::string_view word) {
  std::string bytes;
  for (std::size_t i = 0; i < word.size();) {
    const std::optional<std::size_t> next = shell_word_detail::read_quoted(word, i, bytes);
    if (!next) return std::nullopt;
    if (*next > i) {
      i = *next;
      continue;
    }
    if (std::string_view(" \t\n\"\\$`;&|<>()*?[#~").find(word[i]) != std::string_view::npos) {
      return std::nullopt;
    }
    bytes += word[i++];
  }
  return bytes;
}

// The quoted segments at the start of `text`, read up to the first character that starts none:
// what they stand for, and how many characters of `text` they take. nullopt when one of them is
// malformed.
struct QuotedPrefix {
  std::string bytes;
  std::size_t length = 0;
};
inline std::optional<QuotedPrefix> quoted_prefix(std::string_view text) {
  QuotedPrefix prefix;
  for (;;) {
    const std::optional<std::size_t> next =
        shell_word_detail::read_quoted(text, prefix.length, prefix.bytes);
    if (!next) return std::nullopt;
    if (*next == prefix.length) return prefix;
    prefix.length = *next;
  }
}

}  // namespace zambro
