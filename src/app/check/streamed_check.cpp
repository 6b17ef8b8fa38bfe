#include "app/check/streamed_check.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/check/configuration_findings.h"
#include "app/check/configuration_survey.h"
#include "app/check/list_findings.h"
#include "app/check/list_survey.h"
#include "app/check/listed_conferences.h"
#include "app/check/pairing_check.h"

namespace zambro {
namespace {

// Reads the configuration, handing over every surveyed line; the reading is held to the run's
// digest of the file, so that every reading judges the file the run read.
void read_configuration(FileSystem& files, const RunRecord& record, const SurveyedLineSink& visit) {
  survey_configuration(files, record.config_path.opened, record.config_digest, visit);
}

Side side_of(SideNumber conference) {
  return conference < 65536 ? Side::kLocal : Side::kHost;
}

}  // namespace

StreamedCheck::StreamedCheck(const RunRecord& record, FileSystem& files, std::size_t budget)
    : record_(record),
      files_(files),
      local_(record.local),
      host_(record.host),
      line_lists_(budget),
      pairings_(kSideNumbers, 0),
      first_line_(kSideNumbers, 0) {
  counts_.lines_checked = record_.convert_line_count;
  count_pairings();
  local_count_ = find_count_problems(files_, record_.local, record_.local_path, Side::kLocal);
  host_count_ = find_count_problems(files_, record_.host, record_.host_path, Side::kHost);
}

FindingCounts StreamedCheck::hand_over(const StreamedFindingSink& sink) {
  sink_ = &sink;
  hand_over_causes();
  hand_over_configuration_findings();
  // The paired-twice lists are all written: their memory goes before the lists are read.
  line_lists_ = ConvertLineLists(0);
  hand_over_list_findings(local_, record_.local, record_.local_path, Side::kLocal);
  hand_over_list_findings(host_, record_.host, record_.host_path, Side::kHost);
  return counts_;
}

// The findings that explain others, which the first readings found.
void StreamedCheck::hand_over_causes() {
  if (const auto text = swapped_.finding_text()) pass_on(lists_swapped_finding(), *text);
  for (const FindingKind kind : {FindingKind::kBadCount, FindingKind::kCountMismatch}) {
    for (const std::optional<CountFinding>* count : {&local_count_, &host_count_}) {
      if (*count && (*count)->finding.kind == kind) pass_on((*count)->finding, (*count)->text);
    }
  }
  if (record_.convert_line_count == 0) {
    Finding finding{.kind = FindingKind::kNoConvertLines};
    finding.lines_count = static_cast<std::uint32_t>(named_misses_.size());
    const NamedLines lines = [&](const LineVisit& visit) {
      for (const long line : named_misses_) visit(line);
    };
    pass_on(finding, no_convert_lines_text(named_misses_, misses_), lines);
  }
}

// The first reading: how often and first where each conference is paired, the near misses,
// the swapped tally, and as many paired-twice lists as the budget holds.
void StreamedCheck::count_pairings() {
  line_lists_.begin_gathering();
  read_configuration(files_, record_, [&](const SurveyedLine& line) {
    if (line.near_miss()) {
      if (named_misses_.size() < kNamedNearMisses) named_misses_.push_back(line.line_number);
      ++misses_;
      return;
    }
    if (!line.well_formed()) return;
    const Pairing& pairing = line.convert->pairing;
    if (pairing.local) count(side_number(Side::kLocal, *pairing.local), line.line_number);
    if (pairing.host) count(side_number(Side::kHost, *pairing.host), line.line_number);
    swapped_.take(pairing, local_, host_);
  });
  // A list of one line names no finding.
  for (SideNumber conference = 0; conference < kSideNumbers; ++conference) {
    if (pairings_[conference] == 1) line_lists_.drop(conference);
  }
}

void StreamedCheck::count(SideNumber conference, long line_number) {
  if (pairings_[conference]++ == 0) first_line_[conference] = line_number;
  line_lists_.add(conference, line_number);
}

void StreamedCheck::hand_over_configuration_findings() {
  read_configuration(files_, record_, [&](const SurveyedLine& line) {
    if (line.near_miss()) {
      pass_on({.line = line.line_number, .kind = FindingKind::kNearMiss}, near_miss_text(line));
      return;
    }
    if (line.malformed()) {
      pass_on({.line = line.line_number, .kind = FindingKind::kMalformed},
              malformed_line_text(line));
    }
    if (!line.well_formed()) return;
    const long at = line.line_number;
    const Pairing& pairing = line.convert->pairing;
    if (const auto finding = judge_pairing(at, pairing, local_, host_)) pass_on(*finding);
    if (const auto note = first_conference_note(at, pairing, Side::kLocal, local_)) pass_on(*note);
    if (const auto note = first_conference_note(at, pairing, Side::kHost, host_)) pass_on(*note);
    hand_over_paired_twice(at, Side::kLocal, pairing.local);
    hand_over_paired_twice(at, Side::kHost, pairing.host);
  });
}

void StreamedCheck::hand_over_paired_twice(long line_number, Side side,
                                           std::optional<ConferenceNumber> number) {
  if (!number) return;
  const SideNumber conference = side_number(side, *number);
  if (pairings_[conference] < 2 || first_line_[conference] != line_number) return;
  Finding finding = paired_twice_finding(line_number, side, *number);
  finding.lines_count = pairings_[conference];
  const NamedLines lines = [&](const LineVisit& visit) { visit_lines(conference, visit); };
  pass_on(finding, std::nullopt, lines);
  line_lists_.drop(conference);
}

void StreamedCheck::visit_lines(SideNumber conference, const LineVisit& visit) {
  if (line_lists_.holds(conference)) {
    line_lists_.visit(conference, visit);
    return;
  }
  // The list did not fit: this reading names its lines as it finds them and gathers the lists
  // of the findings that come next.
  line_lists_.begin_gathering();
  read_configuration(files_, record_, [&](const SurveyedLine& line) {
    if (!line.well_formed()) return;
    const Pairing& pairing = line.convert->pairing;
    if (pairing.local) take(side_number(Side::kLocal, *pairing.local), conference, line, visit);
    if (pairing.host) take(side_number(Side::kHost, *pairing.host), conference, line, visit);
  });
}

void StreamedCheck::take(SideNumber paired, SideNumber wanted, const SurveyedLine& line,
                         const LineVisit& visit) {
  if (paired == wanted) {
    visit(line.line_number);
  } else if (pairings_[paired] > 1 && comes_after(paired, wanted)) {
    line_lists_.add(paired, line.line_number);
  }
}

// Whether a's paired-twice finding comes after b's.
bool StreamedCheck::comes_after(SideNumber a, SideNumber b) const {
  if (first_line_[a] != first_line_[b]) return first_line_[a] > first_line_[b];
  return side_of(a) == Side::kHost && side_of(b) == Side::kLocal;
}

void StreamedCheck::hand_over_unpaired(const ListedConferences& listed, Side side) {
  for (const ConferenceNumber number : listed.numbers()) {
    if (pairings_[side_number(side, number)] == 0) pass_on(unpaired_finding(side, number));
  }
}

// A list's findings in their order but its count's, which came first: the unpaired notes (on no
// line), then each repeat as a reading of the list reaches it.
void StreamedCheck::hand_over_list_findings(const ListedConferences& listed,
                                            const ConferenceList& list, const InputPath& path,
                                            Side side) {
  hand_over_unpaired(listed, side);
  hand_over_listed_twice(
      files_, list, path, side,
      [&](const Finding& finding, std::string_view text, std::span<const long> lines) {
        const NamedLines named = [&](const LineVisit& visit) {
          for (const long line : lines) visit(line);
        };
        pass_on(finding, text, named);
      });
}

void StreamedCheck::pass_on(const Finding& finding, std::optional<std::string_view> text,
                            const NamedLines& lines) {
  counts_.add(finding.kind);
  (*sink_)({finding, text, lines});
}

const NamedLines& StreamedCheck::no_lines() {
  static const NamedLines kNone = [](const LineVisit&) {};
  return kNone;
}

FindingCounts stream_check(const RunRecord& record, FileSystem& files,
                           const StreamedFindingSink& sink, std::size_t line_list_budget) {
  return StreamedCheck(record, files, line_list_budget).hand_over(sink);
}

}  // namespace zambro
