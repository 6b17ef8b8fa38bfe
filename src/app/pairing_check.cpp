#include "app/pairing_check.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "app/listed_conference.h"
#include "app/name_match.h"

namespace zambro {
namespace {

constexpr std::size_t kConferenceNumbers = 65536;

std::optional<ConferenceNumber> number_on(const PairingLine& line, Side side) {
  return side == Side::kLocal ? line.pair.local : line.pair.host;
}

// The pairing lines the rules judge: every line of the record but the malformed ones.
class JudgedLines {
 public:
  JudgedLines(const std::deque<PairingLine>& lines, std::span<const long> malformed)
      : lines_(lines), malformed_(malformed) {}

  template <typename Visit>
  void for_each(Visit visit) const {
    std::size_t next_malformed = 0;
    for (const PairingLine& c : lines_) {
      while (next_malformed < malformed_.size() && malformed_[next_malformed] < c.line_number) {
        ++next_malformed;
      }
      if (next_malformed < malformed_.size() && malformed_[next_malformed] == c.line_number) {
        continue;
      }
      visit(c);
    }
  }

 private:
  const std::deque<PairingLine>& lines_;
  std::span<const long> malformed_;
};

// How many conversion lines pair each number of one side, and which lines pair a number that
// more than one line pairs. Lines are kept for those numbers only, so the common case of a
// clean mapping costs two counting tables and nothing per line.
class SidePairings {
 public:
  SidePairings(const JudgedLines& lines, Side side) : count_(kConferenceNumbers) {
    lines.for_each([&](const PairingLine& c) {
      if (const auto n = number_on(c, side)) ++count_[*n];
    });
    lines.for_each([&](const PairingLine& c) {
      const auto n = number_on(c, side);
      if (n && count_[*n] > 1) lines_[*n].push_back(c.line_number);
    });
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

// A pairing is right when both its conferences are listed and their names are the same or one
// is the other cut short.
bool is_right(std::optional<ConferenceNumber> local_number, const ListedConferences& local,
              std::optional<ConferenceNumber> host_number, const ListedConferences& host) {
  const ConferenceEntry* local_entry = local_number ? local.find(*local_number) : nullptr;
  const ConferenceEntry* host_entry = host_number ? host.find(*host_number) : nullptr;
  return local_entry != nullptr && host_entry != nullptr &&
         match_names(local_entry->name_line, host_entry->name_line) != NameMatch::kDiffer;
}

// One finding on the local list when more than half of the judged pairings would be right
// with the lists the other way round and fewer than half are right as given.
void find_lists_swapped(const JudgedLines& lines, const SideFacts& local, const SideFacts& host,
                        CheckFindings& out) {
  long judged = 0;
  long right = 0;
  long right_swapped = 0;
  lines.for_each([&](const PairingLine& c) {
    ++judged;
    if (is_right(c.pair.local, local.listed, c.pair.host, host.listed)) ++right;
    if (is_right(c.pair.host, local.listed, c.pair.local, host.listed)) ++right_swapped;
  });
  if (2 * right_swapped <= judged || 2 * right >= judged) return;
  std::string text = "the local and host lists look swapped: ";
  text.append(std::to_string(right_swapped))
      .append(" of ")
      .append(std::to_string(judged))
      .append(" pairings would be right the other way round, ")
      .append(std::to_string(right))
      .append(right == 1 ? " is" : " are")
      .append(" right as given");
  out.add({.file = FindingFile::kLocal, .kind = FindingKind::kListsSwapped}, text);
}

void find_unpaired(const SideFacts& facts, CheckFindings& out) {
  for (const ConferenceNumber number : facts.listed.numbers()) {
    if (facts.pairings.is_paired(number)) continue;
    out.add(on_conference(FindingKind::kUnpaired, facts.file, 0, facts.side, number));
  }
}

}  // namespace

CheckFindings check_pairings(const RunRecord& record) {
  CheckFindings out;
  add_pairing_findings(record, {}, out);
  out.sort();
  return out;
}

void add_pairing_findings(const RunRecord& record, std::span<const long> malformed_lines,
                          CheckFindings& out) {
  const JudgedLines lines(record.pairing_lines, malformed_lines);
  out.lines_checked = static_cast<long>(record.pairing_lines.size());
  const SideFacts local{Side::kLocal, FindingFile::kLocal, ListedConferences(record.local),
                        SidePairings(lines, Side::kLocal)};
  const SideFacts host{Side::kHost, FindingFile::kHost, ListedConferences(record.host),
                       SidePairings(lines, Side::kHost)};
  lines.for_each([&](const PairingLine& c) {
    if (const std::optional<Finding> finding = judge_pairing(c, local, host)) out.add(*finding);
    note_first_conference(c, local, out);
    note_first_conference(c, host, out);
    find_paired_twice(c, local, out);
    find_paired_twice(c, host, out);
  });
  find_lists_swapped(lines, local, host, out);
  find_unpaired(local, out);
  find_unpaired(host, out);
}

ExitStatus check_exit_status(const CheckFindings& findings) {
  return findings.problems() > 0 ? ExitStatus::kProblems : ExitStatus::kComplete;
}

}  // namespace zambro
