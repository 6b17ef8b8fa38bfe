#include "app/check/list_findings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/check/file_changed.h"
#include "app/check/input_excerpt.h"
#include "app/check/list_survey.h"
#include "text/ascii.h"

namespace zambro {
namespace {

constexpr long kCountLine = 11;
constexpr std::size_t kConferenceNumbers = 65536;

FindingFile file_of(Side side) {
  return side == Side::kLocal ? FindingFile::kLocal : FindingFile::kHost;
}

std::string_view side_name(Side side) {
  return side == Side::kLocal ? "local" : "host";
}

std::string conferences(long count, std::string_view one_verb, std::string_view many_verb) {
  std::string text = std::to_string(count);
  return text.append(count == 1 ? " conference " : " conferences ")
      .append(count == 1 ? one_verb : many_verb);
}

// The name of each number's last listing as a finding quotes it: without its trailing blanks,
// cut to its first characters. A slot is taken for a number when it is first listed, so that a
// short list costs little and the longest costs 65,536 slots of 62 bytes.
class LastListedNames {
 public:
  LastListedNames() : slot_of_(kConferenceNumbers, kNone) {}

  void keep(ConferenceNumber number, std::string_view name_line) {
    std::uint32_t& slot = slot_of_[number];
    if (slot == kNone) {
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    const std::string_view name = trim_trailing_blanks(name_line);
    Slot& kept = slots_[slot];
    kept.size = static_cast<std::uint8_t>(std::min(name.size(), kLineExcerpt));
    kept.cut = name.size() > kLineExcerpt;
    name.copy(kept.bytes.data(), kept.size);
  }

  // `"General"`. REQUIRES: a name was kept for number.
  void append_quoted(std::string& out, ConferenceNumber number) const {
    const Slot& kept = slots_[slot_of_[number]];
    out.append("\"").append(kept.bytes.data(), kept.size);
    if (kept.cut) out.append("...");
    out.append("\"");
  }

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  struct Slot {
    std::uint8_t size = 0;
    bool cut = false;
    std::array<char, kLineExcerpt> bytes{};
  };
  std::vector<std::uint32_t> slot_of_;
  std::vector<Slot> slots_;
};

// Reads the list to its end, handing each pair to visit. The reading holds every line the run's
// loading read to its digest (second_reading.h); the count line the run went by is that of its
// first, shorter reading (control_file_reader.h), which the digest does not cover, so it is held
// to the run's count text here, before any pair is handed over.
template <typename Visit>
ListSurvey read_as_run_read(FileSystem& files, const ConferenceList& list, const InputPath& path,
                            Visit&& visit) {
  ListReading reading(files, path, list.digest);
  if (reading.survey().count_line != list.count_text) {
    throw_file_changed(path.opened, kCountLine, path.member);
  }
  while (const SurveyedConference* pair = reading.next_pair()) visit(*pair);
  return reading.survey();
}

}  // namespace

std::optional<CountFinding> find_count_problems(FileSystem& files, const ConferenceList& list,
                                                const InputPath& path, Side side) {
  const ListSurvey survey = read_as_run_read(files, list, path, [](const SurveyedConference&) {});
  const Finding at_count{.line = kCountLine, .file = file_of(side)};
  if (!survey.count) {
    Finding bad = at_count;
    bad.kind = FindingKind::kBadCount;
    std::string text = "the count line \"";
    text.append(input_excerpt(*survey.count_line))
        .append("\" is not a whole number from 0 to 65,535");
    return CountFinding{bad, text};
  }
  if (!survey.holds_fewer_than_count() && survey.pairs_after_count == 0) return std::nullopt;
  Finding mismatch = at_count;
  mismatch.kind = FindingKind::kCountMismatch;
  std::string text = "the count says ";
  text.append(conferences(*survey.count, "follows", "follow"))
      .append(" the first; the file lists ")
      .append(std::to_string(survey.pairs_within_count + survey.pairs_after_count));
  return CountFinding{mismatch, text};
}

void hand_over_listed_twice(FileSystem& files, const ConferenceList& list, const InputPath& path,
                            Side side, const ListedTwiceSink& sink) {
  LastListedNames names;
  std::string text;
  read_as_run_read(files, list, path, [&](const SurveyedConference& later) {
    if (!later.listed) return;
    const ConferenceNumber number = *later.value;
    if (later.earlier_line > 0) {
      Finding finding{
          .line = later.line_number, .file = file_of(side), .kind = FindingKind::kListedTwice};
      finding.conference_count = 1;
      finding.conferences[0] = {side, number};
      finding.lines_count = 2;
      const std::array<long, 2> lines = {later.earlier_line, later.line_number};
      text.assign(side_name(side))
          .append(" ")
          .append(input_excerpt(trim_blanks(later.number_line)))
          .append(" \"")
          .append(input_excerpt(trim_trailing_blanks(later.name_line)))
          .append("\" is listed again: line ")
          .append(std::to_string(later.earlier_line))
          .append(" lists it as ");
      names.append_quoted(text, number);
      sink(finding, text, lines);
    }
    names.keep(number, later.name_line);
  });
}

}  // namespace zambro
