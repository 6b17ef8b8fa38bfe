#include "testing/reference/collected_check.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/check/configuration_findings.h"
#include "app/check/configuration_survey.h"
#include "app/check/list_findings.h"
#include "app/check/listed_conferences.h"

namespace zambro {
namespace {

constexpr std::size_t kConferenceNumbers = 65536;

// The lines the rules judge, in file order: a source hands each to visit, as often as asked.
using NumberedPairingVisit = std::function<void(const NumberedPairing& line)>;
using NumberedPairingSource = std::function<void(const NumberedPairingVisit& visit)>;

std::optional<ConferenceNumber> number_on(const NumberedPairing& line, Side side) {
  return side == Side::kLocal ? line.pairing.local : line.pairing.host;
}

// How many lines pair each number of one side, and where the lines of a number that more than
// one line pairs go in the findings' pool: room for all of them is taken at the first, where its
// finding stands, and each is written there as the lines reach it.
class SidePairings {
 public:
  SidePairings() : count_(kConferenceNumbers), next_line_(kConferenceNumbers, kNoRoom) {}

  void count(std::optional<ConferenceNumber> n) {
    if (n) ++count_[*n];
  }
  bool is_paired(ConferenceNumber n) const { return count_[n] > 0; }
  bool is_paired_twice(ConferenceNumber n) const { return count_[n] > 1; }
  std::uint32_t line_count(ConferenceNumber n) const { return count_[n]; }
  bool has_room(ConferenceNumber n) const { return next_line_[n] != kNoRoom; }
  void give_room(ConferenceNumber n, std::uint32_t at) { next_line_[n] = at; }
  std::uint32_t take_place(ConferenceNumber n) { return next_line_[n]++; }

 private:
  static constexpr std::uint32_t kNoRoom = UINT32_MAX;
  std::vector<std::uint32_t> count_;
  std::vector<std::uint32_t> next_line_;
};

struct SideFacts {
  Side side;
  ListedConferences listed;
  SidePairings pairings;
};

void note_first_conference(const NumberedPairing& line, const SideFacts& facts,
                           CheckFindings& out) {
  if (const auto note =
          first_conference_note(line.line_number, line.pairing, facts.side, facts.listed)) {
    out.add(*note);
  }
}

// The paired-twice finding of the line's conference on one side, on the first of the lines
// that pair it, naming each of them.
void find_paired_twice(const NumberedPairing& line, SideFacts& facts, CheckFindings& out) {
  const auto number = number_on(line, facts.side);
  if (!number || !facts.pairings.is_paired_twice(*number)) return;
  if (!facts.pairings.has_room(*number)) {
    Finding finding = paired_twice_finding(line.line_number, facts.side, *number);
    facts.pairings.give_room(*number,
                             out.make_room_for_lines(finding, facts.pairings.line_count(*number)));
    out.add(finding);
  }
  out.name_line_at(facts.pairings.take_place(*number), line.line_number);
}

void find_unpaired(const SideFacts& facts, CheckFindings& out) {
  for (const ConferenceNumber number : facts.listed.numbers()) {
    if (!facts.pairings.is_paired(number)) out.add(unpaired_finding(facts.side, number));
  }
}

// Adds the findings of the rules on the judged lines and sets the count of lines checked.
void add_pairing_findings(const RunRecord& record, const NumberedPairingSource& judged_lines,
                          long lines_checked, CheckFindings& out) {
  out.lines_checked = lines_checked;
  SideFacts local{Side::kLocal, ListedConferences(record.local), {}};
  SideFacts host{Side::kHost, ListedConferences(record.host), {}};
  judged_lines([&](const NumberedPairing& line) {
    local.pairings.count(line.pairing.local);
    host.pairings.count(line.pairing.host);
  });
  SwappedTally swapped;
  judged_lines([&](const NumberedPairing& line) {
    if (const auto finding =
            judge_pairing(line.line_number, line.pairing, local.listed, host.listed)) {
      out.add(*finding);
    }
    note_first_conference(line, local, out);
    note_first_conference(line, host, out);
    find_paired_twice(line, local, out);
    find_paired_twice(line, host, out);
    swapped.take(line.pairing, local.listed, host.listed);
  });
  if (const auto text = swapped.finding_text()) out.add(lists_swapped_finding(), *text);
  find_unpaired(local, out);
  find_unpaired(host, out);
}

void find_configuration_problems(FileSystem& files, const RunRecord& record, CheckFindings& out) {
  std::vector<long> named_misses;
  long misses = 0;
  survey_configuration(
      files, record.config_path.opened, record.config_digest, [&](const SurveyedLine& line) {
        if (line.near_miss()) {
          if (named_misses.size() < kNamedNearMisses) named_misses.push_back(line.line_number);
          ++misses;
          out.add({.line = line.line_number, .kind = FindingKind::kNearMiss}, near_miss_text(line));
          return;
        }
        if (!line.malformed()) return;
        out.add({.line = line.line_number, .kind = FindingKind::kMalformed},
                malformed_line_text(line));
      });
  if (record.convert_line_count == 0) {
    Finding finding{.kind = FindingKind::kNoConvertLines};
    out.name_lines(finding, named_misses);
    out.add(finding, no_convert_lines_text(named_misses, misses));
  }
}

}  // namespace

CheckFindings check_run(const RunRecord& record, FileSystem& files) {
  CheckFindings out;
  find_configuration_problems(files, record, out);
  // The rules read the file again each time they need its lines; each reading is held to the
  // run's digest as the first was, so that all of them judge the file the run read.
  const NumberedPairingSource well_formed_lines = [&](const NumberedPairingVisit& visit) {
    survey_configuration(files, record.config_path.opened, record.config_digest,
                         [&](const SurveyedLine& line) {
                           if (line.well_formed()) visit({line.line_number, line.convert->pairing});
                         });
  };
  // The lists' findings are added before the pairings', so that the pairings' named lines are the
  // last the pool takes; no finding on a list shares its file and line with one of the pairings',
  // so the sorted order is the same.
  for (const Side side : {Side::kLocal, Side::kHost}) {
    const InputPath& path = side == Side::kLocal ? record.local_path : record.host_path;
    const ConferenceList& list = side == Side::kLocal ? record.local : record.host;
    if (const auto count = find_count_problems(files, list, path, side)) {
      out.add(count->finding, count->text);
    }
    hand_over_listed_twice(
        files, list, path, side,
        [&](const Finding& found, std::string_view text, std::span<const long> lines) {
          Finding finding = found;
          out.name_lines(finding, lines);
          out.add(finding, text);
        });
  }
  add_pairing_findings(record, well_formed_lines, record.convert_line_count, out);
  out.sort();
  return out;
}

CheckFindings check_pairings(const RunRecord& record, std::span<const NumberedPairing> lines) {
  CheckFindings out;
  add_pairing_findings(
      record,
      [&](const NumberedPairingVisit& visit) {
        for (const NumberedPairing& line : lines) visit(line);
      },
      static_cast<long>(lines.size()), out);
  out.sort();
  return out;
}

ExitStatus check_exit_status(const CheckFindings& findings) {
  return check_exit_status(findings.counts());
}

}  // namespace zambro
