#include "app/pairing_check.h"

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "app/listed_conference.h"
#include "app/name_match.h"

namespace zambro {
namespace {

constexpr std::size_t kConferenceNumbers = 65536;

std::optional<ConferenceNumber> number_on(const PairingLine& line, Side side) {
  return side == Side::kLocal ? line.pair.local : line.pair.host;
}

// How many conversion lines pair each number of one side, and which lines pair a number that
// more than one line pairs. Lines are kept for those numbers only, so the common case of a
// clean mapping costs two counting tables and nothing per line.
class SidePairings {
 public:
  SidePairings(const std::deque<PairingLine>& lines, Side side) : count_(kConferenceNumbers) {
    for (const PairingLine& c : lines) {
      if (const auto n = number_on(c, side)) ++count_[*n];
    }
    for (const PairingLine& c : lines) {
      const auto n = number_on(c, side);
      if (n && count_[*n] > 1) lines_[*n].push_back(c.line_number);
    }
  }

  bool is_paired(ConferenceNumber n) const { return count_[n] > 0; }
  // The lines that pair n when there are several, else nothing.
  const std::vector<long>& several_lines(ConferenceNumber n) const {
    static const std::vector<long> kNone;
    const auto found = lines_.find(n);
    return found == lines_.end() ? kNone : found->second;
  }

 private:
  std::vector<std::uint32_t> count_;
  std::unordered_map<ConferenceNumber, std::vector<long>> lines_;
};

// One list's view and pairings.
struct SideFacts {
  Side side;
  FindingFile file;
  ListedConferences listed;
  SidePairings pairings;
};

Finding on_conference(FindingKind kind, FindingFile file, long line, Side side,
                      std::optional<ConferenceNumber> number) {
  Finding finding{.line = line, .file = file, .kind = kind};
  finding.conference_count = 1;
  finding.conferences[0] = {side, number};
  return finding;
}

// The finding on the pairing itself: nothing when it is right.
std::optional<Finding> judge_pairing(const PairingLine& c, const SideFacts& local,
                                     const SideFacts& host) {
  const ConferenceEntry* local_entry = c.pair.local ? local.listed.find(*c.pair.local) : nullptr;
  const ConferenceEntry* host_entry = c.pair.host ? host.listed.find(*c.pair.host) : nullptr;
  Finding finding{.line = c.line_number, .file = FindingFile::kConfiguration};
  finding.conference_count = 2;
  finding.conferences = {{{Side::kLocal, c.pair.local}, {Side::kHost, c.pair.host}}};
  if (local_entry == nullptr || host_entry == nullptr) {
    finding.kind = FindingKind::kNotListed;
    finding.sides = local_entry == nullptr && host_entry == nullptr ? FindingSides::kBoth
                    : local_entry == nullptr                        ? FindingSides::kLocal
                                                                    : FindingSides::kHost;
    return finding;
  }
  switch (match_names(local_entry->name_line, host_entry->name_line)) {
    case NameMatch::kSame:
      return std::nullopt;
    case NameMatch::kLocalCut:
      finding.kind = FindingKind::kCutShort;
      finding.sides = FindingSides::kLocal;
      return finding;
    case NameMatch::kHostCut:
      finding.kind = FindingKind::kCutShort;
      finding.sides = FindingSides::kHost;
      return finding;
    case NameMatch::kDiffer:
      break;
  }
  finding.kind = FindingKind::kNamesDiffer;
  return finding;
}

void note_first_conference(const PairingLine& c, const SideFacts& facts, CheckFindings& out) {
  const auto number = number_on(c, facts.side);
  if (!number || !facts.listed.is_first_only(*number)) return;
  out.add(on_conference(FindingKind::kFirstConference, FindingFile::kConfiguration, c.line_number,
                        facts.side, number));
}

// The paired-twice finding of the line's conference on one side, on the first of the lines
// that pair it.
void find_paired_twice(const PairingLine& c, const SideFacts& facts, CheckFindings& out) {
  const auto number = number_on(c, facts.side);
  if (!number) return;
  const std::vector<long>& lines = facts.pairings.several_lines(*number);
  if (lines.empty() || lines.front() != c.line_number) return;
  Finding finding = on_conference(FindingKind::kPairedTwice, FindingFile::kConfiguration,
                                  c.line_number, facts.side, number);
  out.name_lines(finding, lines);
  out.add(finding);
}

void find_unpaired(const SideFacts& facts, CheckFindings& out) {
  for (const ConferenceNumber number : facts.listed.numbers()) {
    if (facts.pairings.is_paired(number)) continue;
    out.add(on_conference(FindingKind::kUnpaired, facts.file, 0, facts.side, number));
  }
}

}  // namespace

CheckFindings check_pairings(const RunRecord& record) {
  const std::deque<PairingLine>& lines = record.pairing_lines;
  CheckFindings out;
  out.lines_checked = static_cast<long>(lines.size());
  const SideFacts local{Side::kLocal, FindingFile::kLocal, ListedConferences(record.local),
                        SidePairings(lines, Side::kLocal)};
  const SideFacts host{Side::kHost, FindingFile::kHost, ListedConferences(record.host),
                       SidePairings(lines, Side::kHost)};
  for (const PairingLine& c : lines) {
    if (const std::optional<Finding> finding = judge_pairing(c, local, host)) out.add(*finding);
    note_first_conference(c, local, out);
    note_first_conference(c, host, out);
    find_paired_twice(c, local, out);
    find_paired_twice(c, host, out);
  }
  find_unpaired(local, out);
  find_unpaired(host, out);
  out.sort();
  return out;
}

ExitStatus check_exit_status(const CheckFindings& findings) {
  return findings.problems() > 0 ? ExitStatus::kProblems : ExitStatus::kComplete;
}

}  // namespace zambro
