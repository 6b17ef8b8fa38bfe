/*
 * Turns the survey of one conference list into findings about the list itself: a count line that
 * gives no usable number, a count that disagrees with the pairs in the file, and conferences
 * listed more than once. Before the first finding is added, the survey's count line is compared
 * with the one the run used, and a difference ends the work with a throw. A finding is filled in
 * first and then handed, with its text, to the caller's CheckFindings.
 */
#include "app/list_findings.h"

#include <algorithm>
#include <string>

#include "app/file_changed.h"
#include "app/input_excerpt.h"
#include "text/ascii.h"

namespace zambro {
namespace {

constexpr long kCountLine = 11;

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

// The surveyed pair whose number line is line_number. REQUIRES: the survey holds it.
const SurveyedConference& pair_at(const ListSurvey& survey, long line_number) {
  // The first pair is held apart from pairs, so it is tried separately. The binary search relies
  // on pairs being in rising line order, and its result is dereferenced at once, hence the
  // requirement above.
  if (survey.first && survey.first->line_number == line_number) return *survey.first;
  return *std::lower_bound(
      survey.pairs.begin(), survey.pairs.end(), line_number,
      [](const SurveyedConference& c, long line) { return c.line_number < line; });
}

// Texts are built by appending: gcc's -O3 reads some sums of a literal and a temporary string
// as overlapping copies.
std::string quoted_name(const SurveyedConference& c) {
  std::string quoted = "\"";
  return quoted.append(input_excerpt(trim_trailing_blanks(c.name_line))).append("\"");
}

// The survey's reading held every line the run's loading read to its digest; the count line
// the run went by is that of its first, shorter reading (control_file_reader.h), which the
// digest does not cover.
void require_same_count_as_run(const ListSurvey& survey, const ConferenceList& list,
                               const std::string& opened) {
  if (survey.count_line != list.count_text) throw_file_changed(opened, kCountLine);
}

void find_count_problems(const ListSurvey& survey, Side side, CheckFindings& out) {
  const Finding at_count{.line = kCountLine, .file = file_of(side)};
  // Returns after a bad count, since the comparison below needs a number.
  if (!survey.count) {
    Finding bad = at_count;
    bad.kind = FindingKind::kBadCount;
    std::string text = "the count line \"";
    text.append(input_excerpt(*survey.count_line))
        .append("\" is not a whole number from 0 to 65,535");
    out.add(bad, text);
    return;
  }
  // Silent only when the pairs match the count exactly. With a count of 3 and 5 pairs after the
  // first, 3 lie within it and 2 after, and the text says that 3 follow but the file lists 5.
  if (!survey.holds_fewer_than_count() && survey.pairs_after_count == 0) return;
  Finding mismatch = at_count;
  mismatch.kind = FindingKind::kCountMismatch;
  std::string text = "the count says ";
  text.append(conferences(*survey.count, "follows", "follow"))
      .append(" the first; the file lists ")
      .append(std::to_string(survey.pairs_within_count + survey.pairs_after_count));
  out.add(mismatch, text);
}

void find_listed_twice(const ListSurvey& survey, Side side, CheckFindings& out) {
  for (const ListedTwice& twice : survey.listed_twice) {
    const SurveyedConference& later = pair_at(survey, twice.later_line);
    const SurveyedConference& earlier = pair_at(survey, twice.earlier_line);
    Finding finding{
        .line = twice.later_line, .file = file_of(side), .kind = FindingKind::kListedTwice};
    finding.conference_count = 1;
    finding.conferences[0] = {side, twice.number};
    const long lines[] = {twice.earlier_line, twice.later_line};
    // Must come before add, since it writes the line range into the finding. The earlier line goes
    // first, though the finding itself is placed at the later one.
    out.name_lines(finding, lines);
    std::string text(side_name(side));
    text.append(" ")
        .append(input_excerpt(trim_blanks(later.number_line)))
        .append(" ")
        .append(quoted_name(later))
        .append(" is listed again: line ")
        .append(std::to_string(twice.earlier_line))
        .append(" lists it as ")
        .append(quoted_name(earlier));
    out.add(finding, text);
  }
}

}  // namespace

void find_list_problems(const ListSurvey& survey, const ConferenceList& list,
                        const std::string& opened, Side side, CheckFindings& out) {
  require_same_count_as_run(survey, list, opened);
  find_count_problems(survey, side, out);
  find_listed_twice(survey, side, out);
}

}  // namespace zambro
