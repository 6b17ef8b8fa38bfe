// Letter case and blanks as DOS knew them: only the ASCII letters a-z and A-Z have a case, and
// only the blank (20h) is a blank; every other byte, tabs, code page 437 letters and UTF-8
// sequences included, is compared and kept exactly.
#pragma once

#include <cstddef>
#include <string_view>

namespace zambro {

constexpr bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

// The blanks of a configuration line, which a sysop types with the space bar or the tab key.
constexpr bool is_space_or_tab(char c) {
  return c == ' ' || c == '\t';
}

constexpr char fold_ascii_case(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold_ascii_case(a[i]) != fold_ascii_case(b[i])) return false;
  }
  return true;
}

// The text without its trailing blanks; a view into the same bytes.
constexpr std::string_view trim_trailing_blanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// The text without its leading and trailing blanks; a view into the same bytes.
constexpr std::string_view trim_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return trim_trailing_blanks(text.substr(first));
}

}  // namespace zambro
