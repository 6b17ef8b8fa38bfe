#include "files/wildcard_pattern.h"

#include <cstddef>

#include "text/ascii.h"

namespace zambro {
namespace {

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The position after the character that starts at `at`.
std::size_t next_character(std::string_view name, std::size_t at) {
  ++at;
  while (at < name.size() && is_continuation_byte(name[at])) ++at;
  return at;
}

}  // namespace

bool has_wildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

bool matches_wildcards(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  // Where the last "*" stood and how much of the name it has taken so far; a mismatch after it
  // lets it take one more character. That keeps the match linear in practice and never recursive.
  std::size_t star = std::string_view::npos;
  std::size_t star_resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_resume = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = next_character(name, n);
    } else if (p < pattern.size() && fold_ascii_case(pattern[p]) == fold_ascii_case(name[n])) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = star_resume = next_character(name, star_resume);
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace zambro
