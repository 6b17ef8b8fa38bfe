#include "app/check/finding.h"

namespace zambro {
namespace {

struct KindFacts {
  std::string_view name;
  bool problem;
};

// In the order of FindingKind. The names are what scripts match ("no-conversion-lines" for
// kNoConvertLines among them), so they stay as they have always been written; a new kind comes
// last, so that the summary's counts keep their places.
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
    {"near-miss", true},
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

long FindingCounts::problems() const {
  long total = 0;
  for (std::size_t k = 0; k < kFindingKinds; ++k) {
    if (kKinds[k].problem) total += of_kind[k];
  }
  return total;
}

long FindingCounts::notes() const {
  long total = 0;
  for (const long count : of_kind) total += count;
  return total - problems();
}

}  // namespace zambro
