#include "app/pairing_check.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/listed_conference.h"
#include "app/name_match.h"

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

// The finding on the pairing itself: nothing when it is right.
std::optional<Finding> judge_pairing(const PairingLine& c, const SideFacts& local,
                                     const SideFacts& host) {
  const std::optional<ConferenceEntry> local_entry =
      c.pair.local ? local.listed.find(*c.pair.local) : std::nullopt;
  const std::optional<ConferenceEntry> host_entry =
      c.pair.host ? host.listed.find(*c.pair.host) : std::nullopt;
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

void note_first_conference(const PairingLine& c, const SideFacts& facts, CheckFindings& out) {
  const auto number = number_on(c, facts.side);
  if (!number || !facts.listed.is_first_only(*number)) return;
  out.add(on_conference(FindingKind::kFirstConference, FindingFile::kConfiguration, c.line_number,
                        facts.side, number));
}

// The paired-twice finding of the line's conference on one side, on the first of the lines
// that pair it, naming each of them.
void find_paired_twice(const PairingLine& c, SideFacts& facts, CheckFindings& out) {
  const auto number = number_on(c, facts.side);
  if (!number || !facts.pairings.is_paired_twice(*number)) return;
  if (!facts.pairings.has_room(*number)) {
    Finding finding = on_conference(FindingKind::kPairedTwice, FindingFile::kConfiguration,
                                    c.line_number, facts.side, number);
    facts.pairings.give_room(*number,
                             out.make_room_for_lines(finding, facts.pairings.line_count(*number)));
    out.add(finding);
  }
  out.name_line_at(facts.pairings.take_place(*number), c.line_number);
}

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

// One finding on the local list when more than half of the judged pairings would be right
// with the lists the other way round and fewer than half are right as given.
// The tally is taken line by line (tally_swapped), the finding added at the end.
struct SwappedTally {
  long judged = 0;
  long right = 0;
  long right_swapped = 0;
};

void tally_swapped(const PairingLine& c, const SideFacts& local, const SideFacts& host,
                   SwappedTally& tally) {
  ++tally.judged;
  if (is_right(c.pair.local, local.listed, c.pair.host, host.listed)) ++tally.right;
  if (is_right(c.pair.host, local.listed, c.pair.local, host.listed)) ++tally.right_swapped;
}

void find_lists_swapped(const SwappedTally& tally, CheckFindings& out) {
  const long judged = tally.judged;
  const long right = tally.right;
  const long right_swapped = tally.right_swapped;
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
    if (const std::optional<Finding> finding = judge_pairing(c, local, host)) out.add(*finding);
    note_first_conference(c, local, out);
    note_first_conference(c, host, out);
    find_paired_twice(c, local, out);
    find_paired_twice(c, host, out);
    tally_swapped(c, local, host, swapped);
  });
  find_lists_swapped(swapped, out);
  find_unpaired(local, out);
  find_unpaired(host, out);
}

ExitStatus check_exit_status(const CheckFindings& findings) {
  return findings.problems() > 0 ? ExitStatus::kProblems : ExitStatus::kComplete;
}

}  // namespace zambro
