/*
 * Judges pairings one at a time against the two lists and returns what it finds as values, without
 * writing anything. A line's pairing goes through judge_pairing for the names and through
 * first_conference_note once for a side, and the two results are independent, so one line can have
 * both. SwappedTally is the only thing here that gathers state from line to line, so its text
 * means something only after the last line has been taken.
 */
#include "app/check/pairing_check.h"

#include <cstdint>
#include <optional>
#include <string>

#include "app/check/listed_conferences.h"
#include "app/check/name_match.h"

namespace zambro {
namespace {

std::optional<ConferenceNumber> number_on(const Pairing& pairing, Side side) {
  return side == Side::kLocal ? pairing.local : pairing.host;
}

// Only the first slot of conferences is filled, and conference_count tells readers to stop there.
Finding on_conference(FindingKind kind, FindingFile file, long line, Side side,
                      std::optional<ConferenceNumber> number) {
  Finding finding{.line = line, .file = file, .kind = kind};
  finding.conference_count = 1;
  finding.conferences[0] = {side, number};
  return finding;
}

}  // namespace

std::optional<Finding> judge_pairing(long line_number, const Pairing& pairing,
                                     const ListedConferences& local,
                                     const ListedConferences& host) {
  // A side without a number is treated like a number its list lacks: both leave the entry empty.
  const std::optional<ConferenceEntry> local_entry =
      pairing.local ? local.find(*pairing.local) : std::nullopt;
  const std::optional<ConferenceEntry> host_entry =
      pairing.host ? host.find(*pairing.host) : std::nullopt;
  Finding finding{.line = line_number, .file = FindingFile::kConfiguration};
  finding.conference_count = 2;
  finding.conferences = {{{Side::kLocal, pairing.local}, {Side::kHost, pairing.host}}};
  // This has to come before the names are compared, as the switch below reads both entries. For
  // the pairing 12,212 with neither listed, sides becomes kBoth.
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
    // The one case that goes on past the switch; the others return from inside it.
    case NameMatch::kDiffer:
      break;
  }
  finding.kind = FindingKind::kNamesDiffer;
  return finding;
}

std::optional<Finding> first_conference_note(long line_number, const Pairing& pairing, Side side,
                                             const ListedConferences& listed) {
  const auto number = number_on(pairing, side);
  if (!number || !listed.is_first_only(*number)) return std::nullopt;
  return on_conference(FindingKind::kFirstConference, FindingFile::kConfiguration, line_number,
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
  // The names are read only once both entries are known to exist.
  return local_entry && host_entry &&
         match_names(local_entry->name_line, host_entry->name_line) != NameMatch::kDiffer;
}

}  // namespace

void SwappedTally::take(const Pairing& pairing, const ListedConferences& local,
                        const ListedConferences& host) {
  ++judged;
  if (is_right(pairing.local, local, pairing.host, host)) ++right;
  // The numbers change places, not the lists: for 1,101 this looks up 101 in the local list and 1
  // in the host list. A line can count in both tallies, for instance 1,1 where both lists give 1
  // the same name.
  if (is_right(pairing.host, local, pairing.local, host)) ++right_swapped;
}

std::optional<std::string> SwappedTally::finding_text() const {
  // Doubling keeps the halves exact for odd counts. With 10 judged, 9 right swapped and 0 right,
  // 18 > 10 and 0 < 10 give the finding; with 5 right swapped, 10 <= 10 gives none. With nothing
  // judged, 0 <= 0 returns here as well.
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

// Notes do not count: a run with notes alone is still kComplete.
ExitStatus check_exit_status(const FindingCounts& counts) {
  return counts.problems() > 0 ? ExitStatus::kProblems : ExitStatus::kComplete;
}

}  // namespace zambro
