/*
 * Gathers findings in one vector, with their variable-length parts, message texts and named line
 * numbers, in two shared pools reached by offset. A text is looked up by its finding's file, line
 * and kind, not by position, so sorting the findings leaves every lookup intact. Lines must be
 * named before the finding is added, because add stores a copy.
 */
#include "testing/reference/check_findings.h"

#include <algorithm>
#include <array>

namespace zambro {
namespace {

// Where a finding's kind stands among those that explain others, which come first in this order;
// every other kind after them.
std::size_t cause_rank(FindingKind kind) {
  // The rank is the index in this array: kBadCount gives 1, and a kind not listed gives 4, the
  // index of end().
  constexpr std::array<FindingKind, 4> kCauses = {
      FindingKind::kListsSwapped, FindingKind::kBadCount, FindingKind::kCountMismatch,
      FindingKind::kNoConvertLines};
  return static_cast<std::size_t>(std::find(kCauses.begin(), kCauses.end(), kind) -
                                  kCauses.begin());
}

}  // namespace

void CheckFindings::add(Finding finding) {
  ++counts_[static_cast<std::size_t>(finding.kind)];
  findings_.push_back(finding);
}

void CheckFindings::add(Finding finding, std::string_view text) {
  // The offset is taken before the text is appended: with 10 characters pooled, a text of 5 gets
  // begin 10 and size 5.
  const KeptText kept{finding.line, finding.file, finding.kind,
                      static_cast<std::uint32_t>(text_pool_.size()),
                      static_cast<std::uint32_t>(text.size())};
  texts_sorted_ = texts_sorted_ && (texts_.empty() || key_of(texts_.back()) < key_of(kept));
  texts_.push_back(kept);
  text_pool_.append(text);
  add(finding);
}

std::optional<std::string_view> CheckFindings::text_of(const Finding& finding) const {
  const KeptText wanted{finding.line, finding.file, finding.kind, 0, 0};
  if (!texts_sorted_) {
    const auto kept = std::find_if(texts_.begin(), texts_.end(),
                                   [&](const KeptText& k) { return key_of(k) == key_of(wanted); });
    if (kept == texts_.end()) return std::nullopt;
    return std::string_view(text_pool_).substr(kept->begin, kept->size);
  }
  const auto found =
      std::lower_bound(texts_.begin(), texts_.end(), wanted,
                       [](const KeptText& a, const KeptText& b) { return key_of(a) < key_of(b); });
  // lower_bound stops at the first key not below the wanted one, which may belong to another
  // finding, so equality is still checked.
  if (found == texts_.end() || key_of(*found) != key_of(wanted)) return std::nullopt;
  return std::string_view(text_pool_).substr(found->begin, found->size);
}

void CheckFindings::name_lines(Finding& finding, std::span<const long> lines) {
  finding.lines_begin = static_cast<std::uint32_t>(line_pool_.size());
  finding.lines_count = static_cast<std::uint32_t>(lines.size());
  line_pool_.insert(line_pool_.end(), lines.begin(), lines.end());
}

std::uint32_t CheckFindings::make_room_for_lines(Finding& finding, std::uint32_t count) {
  finding.lines_begin = static_cast<std::uint32_t>(line_pool_.size());
  finding.lines_count = count;
  // The new places hold 0 until name_line_at fills them. An index stays valid when the pool later
  // grows, where a pointer might not.
  line_pool_.resize(line_pool_.size() + count);
  return finding.lines_begin;
}

void CheckFindings::sort() {
  if (!texts_sorted_) {
    std::sort(texts_.begin(), texts_.end(),
              [](const KeptText& a, const KeptText& b) { return key_of(a) < key_of(b); });
    texts_sorted_ = true;
  }
  std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
    if (cause_rank(a.kind) != cause_rank(b.kind)) return cause_rank(a.kind) < cause_rank(b.kind);
    if (a.file != b.file) return a.file < b.file;
    return a.line < b.line;
  });
}

}  // namespace zambro
