// Letter case as DOS knew it: only the ASCII letters a-z and A-Z have a case; every other byte,
// UTF-8 sequences included, is compared exactly.
#pragma once

#include <cstddef>
#include <string_view>

namespace zambro {

constexpr char fold_ascii_case(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

constexpr bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold_ascii_case(a[i]) != fold_ascii_case(b[i])) return false;
  }
  return true;
}

}  // namespace zambro
