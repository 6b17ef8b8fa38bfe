#include "screen/string_item.h"

namespace zambro {
namespace {

constexpr char kQuote = '"';

// Blanks around an item: space, tab and line feed.
constexpr bool is_item_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

std::size_t skip_blanks(std::string_view line, std::size_t from) {
  while (from < line.size() && is_item_blank(line[from])) ++from;
  return from;
}

// REQUIRES: line[open] is the opening quote.
std::optional<std::string> quoted_item(std::string_view line, std::size_t open) {
  const std::size_t close = line.find(kQuote, open + 1);
  if (close == std::string_view::npos) return std::string(line.substr(open + 1));
  if (skip_blanks(line, close + 1) != line.size()) return std::nullopt;
  return std::string(line.substr(open + 1, close - open - 1));
}

std::optional<std::string> bare_item(std::string_view line, std::size_t start) {
  // A comma would end this item and start another one, and a field takes only one.
  if (line.find(',', start) != std::string_view::npos) return std::nullopt;
  std::string_view value = line.substr(start);
  // Only spaces are trimmed here: a trailing tab is part of the value.
  const std::size_t last = value.find_last_not_of(' ');
  value = value.substr(0, last == std::string_view::npos ? 0 : last + 1);
  return std::string(value);
}

}  // namespace

std::optional<std::string> parse_string_item(std::string_view line) {
  const std::size_t start = skip_blanks(line, 0);
  if (start < line.size() && line[start] == kQuote) return quoted_item(line, start);
  return bare_item(line, start);
}

ItemRefusal refusal_of(std::string_view line) {
  const std::size_t start = skip_blanks(line, 0);
  // A quoted item takes any comma in it, so only what follows its closing quote can refuse it.
  if (start < line.size() && line[start] == kQuote) return ItemRefusal::kTextAfterQuote;
  return ItemRefusal::kUnquotedComma;
}

}  // namespace zambro
