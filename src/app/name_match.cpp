/*
 * Compares two conference names after stripping their outer blanks and ignoring ASCII case, and
 * tells a name cut short from one that differs.
 */
#include "app/name_match.h"

#include <algorithm>

namespace zambro {
namespace {

// Strips spaces only, so a tab stays part of the name; a name of nothing but spaces becomes empty.
std::string_view without_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Bytes outside a to z stay as they are, so accented letters must match exactly.
char folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True when the first text.size() bytes of longer match text, case aside.
// REQUIRES: text.size() <= longer.size()
bool starts(std::string_view longer, std::string_view text) {
  return std::equal(text.begin(), text.end(), longer.begin(),
                    [](char a, char b) { return folded(a) == folded(b); });
}

}  // namespace

// "For Sale" against "FOR SALE ITEMS" gives kLocalCut.
NameMatch match_names(std::string_view local, std::string_view host) {
  local = without_blanks(local);
  host = without_blanks(host);
  if (local.size() == host.size())
    return starts(host, local) ? NameMatch::kSame : NameMatch::kDiffer;
  // An empty name is a prefix of everything and would otherwise pass as cut short. Two empty names
  // were already kSame above.
  if (local.empty() || host.empty()) return NameMatch::kDiffer;
  if (local.size() < host.size())
    return starts(host, local) ? NameMatch::kLocalCut : NameMatch::kDiffer;
  return starts(local, host) ? NameMatch::kHostCut : NameMatch::kDiffer;
}

}  // namespace zambro
