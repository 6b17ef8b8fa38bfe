/*
 * Keeps the findings of a check and tallies them by kind. One table, indexed by the kind's enum
 * value, gives the kind's name and says whether it is a problem or a note. The totals are worked
 * out from the tallies when asked for.
 */
#include "app/finding.h"

#include <algorithm>

namespace zambro {
namespace {

struct KindFacts {
  std::string_view name;
  bool problem;
};

// In the order of FindingKind.
constexpr std::array<KindFacts, kFindingKinds> kKinds = {{
    {"not-listed", true},
    {"names-differ", true},
    {"paired-twice", true},
    {"malformed", true},
    {"no-conversion-lines", true},
    {"cut-short", false},
    {"first-conference", false},
    {"unpaired", false},
    {"count-mismatch", true},
    {"listed-twice", true},
    {"lists-swapped", true},
    {"bad-count", true},
}};

const KindFacts& facts_of(FindingKind kind) {
  return kKinds[static_cast<std::size_t>(kind)];
}

}  // namespace

std::string_view kind_name(FindingKind kind) {
  return facts_of(kind).name;
}

bool is_problem(FindingKind kind) {
  return facts_of(kind).problem;
}

void CheckFindings::add(Finding finding) {
  ++counts_[static_cast<std::size_t>(finding.kind)];
  findings_.push_back(finding);
}

// Call this before add, which stores a copy of the finding. With 4 lines already in the pool,
// naming 2 more sets lines_begin to 4 and lines_count to 2.
void CheckFindings::name_lines(Finding& finding, std::span<const long> lines) {
  finding.lines_begin = static_cast<std::uint32_t>(line_pool_.size());
  finding.lines_count = static_cast<std::uint32_t>(lines.size());
  line_pool_.insert(line_pool_.end(), lines.begin(), lines.end());
}

// Stable, so findings on the same line of a file stay in the order they were added.
void CheckFindings::sort() {
  std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
    if (a.file != b.file) return a.file < b.file;
    return a.line < b.line;
  });
}

long CheckFindings::problems() const {
  long total = 0;
  for (std::size_t k = 0; k < kFindingKinds; ++k) {
    if (kKinds[k].problem) total += counts_[k];
  }
  return total;
}

long CheckFindings::notes() const {
  long total = 0;
  for (const long count : counts_) total += count;
  return total - problems();
}

}  // namespace zambro
