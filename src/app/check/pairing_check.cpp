#include "app/check/pairing_check.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/check/listed_conferences.h"
#include "app/check/name_match.h"

namespace zambro {
namespace {

constexpr std::size_t kConferenceNumbers = 65536;

std::optional<ConferenceNumber> number_on(const PairingLine& line, Side side) {
  return side == Side::kLocal ? line.pair.local : line.pair.host;
}

// How many conversion lines pair each number of one side, and where the lines of a number that
// more than one line pairs go in the findings' pool: room for all of them is taken at the first,
// where its finding stands, and each is written there as the reading reaches it. So one
// reading names them all, and a clean mapping costs two tables and nothing per line.
class SidePairings {
 public:
  SidePairings() : count_(kConferenceNumbers), next_line_(kConferenceNumbers, kNoRoom) {}

  void count(std::optional<ConferenceNumber> n) {
    if (n) ++count_[*n];
  }

  bool is_paired(ConferenceNumber n) const { return count_[n] > 0; }
  bool is_paired_twice(ConferenceNumber n) const { return count_[n] > 1; }
  // How many lines the paired-twice findings of this side name in all.
  std::size_t lines_named() const {
    std::size_t total = 0;
    for (const std::uint32_t count : count_) total += count > 1 ? count : 0;
    return total;
  }
  std::uint32_t line_count(ConferenceNumber n) const { return count_[n]; }
  bool has_room(ConferenceNumber n) const { return next_line_[n] != kNoRoom; }
  // REQUIRES: !has_room(n)
  void give_room(ConferenceNumber n, std::uint32_t at) { next_line_[n] = at; }
  // Where n's next line goes. REQUIRES: has_room(n)
  std::uint32_t take_place(ConferenceNumber n) { return next_line_[n]++; }

 private:
  static constexpr std::uint32_t kNoRoom = UINT32_MAX;
  std::vector<std::uint32_t> count_;
  std::vector<std::uint32_t> next_line_;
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

void note_first_conference(const PairingLine& c, const SideFacts& facts, CheckFindings& out) {
  if (const auto note = first_conference_note(c, facts.side, facts.listed)) out.add(*note);
}

// The paired-twice finding of the line's conference on one side, on the first of the lines
// that pair it, naming each of them.
void find_paired_twice(const PairingLine& c, SideFacts& facts, CheckFindings& out) {
  const auto number = number_on(c, facts.side);
  if (!number || !facts.pairings.is_paired_twice(*number)) return;
  if (!facts.pairings.has_room(*number)) {
    Finding finding = paired_twice_finding(c.line_number, facts.side, *number);
    facts.pairings.give_room(*number,
                             out.make_room_for_lines(finding, facts.pairings.line_count(*number)));
    out.add(finding);
  }
  out.name_line_at(facts.pairings.take_place(*number), c.line_number);
}

void find_lists_swapped(const SwappedTally& tally, CheckFindings& out) {
  if (const auto text = tally.finding_text()) out.add(lists_swapped_finding(), *text);
}

void find_unpaired(const SideFacts& facts, CheckFindings& out) {
  for (const ConferenceNumber number : facts.listed.numbers()) {
    if (facts.pairings.is_paired(number)) continue;
    out.add(unpaired_finding(facts.side, number));
  }
}

}  // namespace

std::optional<Finding> judge_pairing(const PairingLine& c, const ListedConferences& local,
                                     const ListedConferences& host) {
  const std::optional<ConferenceEntry> local_entry =
      c.pair.local ? local.find(*c.pair.local) : std::nullopt;
  const std::optional<ConferenceEntry> host_entry =
      c.pair.host ? host.find(*c.pair.host) : std::nullopt;
  Finding finding{.line = c.line_number, .file = FindingFile::kConfiguration};
  finding.conference_count = 2;
  finding.conferences = {{{Side::kLocal, c.pair.local}, {Side::kHost, c.pair.host}}};
  if (!local_entry || !host_entry) {
    finding.kind = FindingKind::kNotListed;
    finding.sides = !local_entry && !host_entry ? FindingSides::kBoth
                    : !local_entry              ? FindingSides::kLocal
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

std::optional<Finding> first_conference_note(const PairingLine& c, Side side,
                                             const ListedConferences& listed) {
  const auto number = number_on(c, side);
  if (!number || !listed.is_first_only(*number)) return std::nullopt;
  return on_conference(FindingKind::kFirstConference, FindingFile::kConfiguration, c.line_number,
                       side, number);
}

Finding paired_twice_finding(long line, Side side, ConferenceNumber number) {
  return on_conference(FindingKind::kPairedTwice, FindingFile::kConfiguration, line, side, number);
}

Finding unpaired_finding(Side side, ConferenceNumber number) {
  return on_conference(FindingKind::kUnpaired,
                       side == Side::kLocal ? FindingFile::kLocal : FindingFile::kHost, 0, side,
                       number);
}

Finding lists_swapped_finding() {
  return {.file = FindingFile::kLocal, .kind = FindingKind::kListsSwapped};
}

namespace {

// A pairing is right when both its conferences are listed and their names are the same or one
// is the other cut short.
bool is_right(std::optional<ConferenceNumber> local_number, const ListedConferences& local,
              std::optional<ConferenceNumber> host_number, const ListedConferences& host) {
  const std::optional<ConferenceEntry> local_entry =
      local_number ? local.find(*local_number) : std::nullopt;
  const std::optional<ConferenceEntry> host_entry =
      host_number ? host.find(*host_number) : std::nullopt;
  return local_entry && host_entry &&
         match_names(local_entry->name_line, host_entry->name_line) != NameMatch::kDiffer;
}

}  // namespace

void SwappedTally::take(const PairingLine& c, const ListedConferences& local,
                        const ListedConferences& host) {
  ++judged;
  if (is_right(c.pair.local, local, c.pair.host, host)) ++right;
  if (is_right(c.pair.host, local, c.pair.local, host)) ++right_swapped;
}

std::optional<std::string> SwappedTally::finding_text() const {
  if (2 * right_swapped <= judged || 2 * right >= judged) return std::nullopt;
  std::string text = "the local and host lists look swapped: ";
  text.append(std::to_string(right_swapped))
      .append(" of ")
      .append(std::to_string(judged))
      .append(" pairings would be right the other way round, ")
      .append(std::to_string(right))
      .append(right == 1 ? " is" : " are")
      .append(" right as given");
  return text;
}

CheckFindings check_pairings(const RunRecord& record) {
  CheckFindings out;
  add_pairing_findings(
      record,
      [&](const PairingLineVisit& visit) {
        for (const PairingLine& line : record.pairing_lines) visit(line);
      },
      static_cast<long>(record.pairing_lines.size()), out);
  out.sort();
  return out;
}

void add_pairing_findings(const RunRecord& record, const PairingLineSource& judged_lines,
                          long lines_checked, CheckFindings& out) {
  out.lines_checked = lines_checked;
  SideFacts local{Side::kLocal, FindingFile::kLocal, ListedConferences(record.local), {}};
  SideFacts host{Side::kHost, FindingFile::kHost, ListedConferences(record.host), {}};
  judged_lines([&](const PairingLine& c) {
    local.pairings.count(c.pair.local);
    host.pairings.count(c.pair.host);
  });
  // Room for every named line at once: a pool that doubled as it grew would hold up to twice that.
  out.reserve_more_lines(local.pairings.lines_named() + host.pairings.lines_named());
  SwappedTally swapped;
  judged_lines([&](const PairingLine& c) {
    if (const auto finding = judge_pairing(c, local.listed, host.listed)) out.add(*finding);
    note_first_conference(c, local, out);
    note_first_conference(c, host, out);
    find_paired_twice(c, local, out);
    find_paired_twice(c, host, out);
    swapped.take(c, local.listed, host.listed);
  });
  find_lists_swapped(swapped, out);
  find_unpaired(local, out);
  find_unpaired(host, out);
}

ExitStatus check_exit_status(const FindingCounts& counts) {
  return counts.problems() > 0 ? ExitStatus::kProblems : ExitStatus::kComplete;
}

ExitStatus check_exit_status(const CheckFindings& findings) {
  return check_exit_status(findings.counts());
}

}  // namespace zambro
