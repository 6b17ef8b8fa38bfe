// How a finding quotes what a file holds: a line or a name as read, cut after a few dozen
// characters, so that a finding stays one readable line and its kept text stays small however
// long the input is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zambro {

// The most characters of a whole line or name a finding quotes; of a field within a line.
inline constexpr std::size_t kLineExcerpt = 60;
inline constexpr std::size_t kFieldExcerpt = 20;

// The text, or its first `limit` characters and "..." when it is longer.
inline std::string input_excerpt(std::string_view text, std::size_t limit = kLineExcerpt) {
  if (text.size() <= limit) return std::string(text);
  return std::string(text.substr(0, limit)).append("...");
}

}  // namespace zambro
