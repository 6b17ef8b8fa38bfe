#include "app/check/name_match.h"

#include <algorithm>

#include "text/ascii.h"

namespace zambro {
namespace {

// True when the first text.size() bytes of longer match text, case aside.
// REQUIRES: text.size() <= longer.size()
bool starts(std::string_view longer, std::string_view text) {
  return std::equal(text.begin(), text.end(), longer.begin(),
                    [](char a, char b) { return fold_ascii_case(a) == fold_ascii_case(b); });
}

}  // namespace

NameMatch match_names(std::string_view local, std::string_view host) {
  local = trim_blanks(local);
  host = trim_blanks(host);
  if (local.size() == host.size())
    return equal_ignoring_ascii_case(local, host) ? NameMatch::kSame : NameMatch::kDiffer;
  if (std::min(local.size(), host.size()) < kShortestCut) return NameMatch::kDiffer;
  if (local.size() < host.size())
    return starts(host, local) ? NameMatch::kLocalCut : NameMatch::kDiffer;
  return starts(local, host) ? NameMatch::kHostCut : NameMatch::kDiffer;
}

}  // namespace zambro
