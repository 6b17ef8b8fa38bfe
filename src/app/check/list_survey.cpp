#include "app/check/list_survey.h"

#include <utility>

#include "app/run/conference_number.h"
#include "app/run/plain_number.h"
#include "text/fault.h"
#include "text/to_number.h"

namespace zambro {
namespace {

constexpr long kCountLine = 11;
constexpr std::size_t kConferenceNumbers = 65536;

// How far the count reaches as the run reads it: pair k (from 0, after the first conference)
// is read while k is below the count's to-number value.
double reach_of(const std::optional<std::string>& count_line) {
  if (!count_line) return 0;
  try {
    return to_number(*count_line);
  } catch (const Fault&) {
    return 0;  // the run reads no pair by a count it cannot read
  }
}

}  // namespace

ListReading::ListReading(FileSystem& files, const InputPath& path, const LineDigest& run_read)
    : file_(files, path, run_read), last_listed_(kConferenceNumbers, 0) {
  std::string line;
  while (survey_.lines < kCountLine && !file_.at_end()) survey_.lines = file_.read_line(line);
  if (survey_.lines == kCountLine) {
    const PlainNumber count = read_plain_number(line);
    if (count.form == PlainNumberForm::kWhole) survey_.count = count.value;
    survey_.count_line = std::move(line);
  }
  reach_ = reach_of(survey_.count_line);
}

const SurveyedConference* ListReading::next_pair() {
  if (file_.at_end()) return nullptr;
  SurveyedConference& pair = pair_;
  pair.line_number = survey_.lines = file_.read_line(pair.number_line);
  if (file_.at_end()) {
    survey_.unfinished = UnfinishedPair{pair.line_number, pair.number_line};
    return nullptr;
  }
  survey_.lines = file_.read_line(pair.name_line);
  pair.value = listed_number(pair.number_line);
  pair.plain = is_plain_whole_number(pair.number_line);
  pair.within_count = false;
  pair.listed = false;
  pair.earlier_line = 0;
  pair.first = !survey_.first;
  if (pair.first) {
    if (pair.value) list(pair);
    survey_.first = pair;
  } else {
    tally(pair);
  }
  return &pair;
}

// Files one pair read after the first against the count.
void ListReading::tally(SurveyedConference& pair) {
  pair.within_count = static_cast<double>(read_++) < reach_;
  if (pair.within_count) {
    if (!pair.value) return;
    ++survey_.pairs_within_count;
    list(pair);
  } else if (after_count_open_ && pair.plain) {
    ++survey_.pairs_after_count;
    list(pair);
  } else {
    after_count_open_ = false;
  }
}

void ListReading::list(SurveyedConference& pair) {
  long& last = last_listed_[*pair.value];
  pair.listed = true;
  pair.earlier_line = last;  // 0 when not listed yet: no number line stands before line 12
  last = pair.line_number;
}

ListSurvey survey_list(FileSystem& files, const std::string& opened, const LineDigest& run_read) {
  ListReading reading(files, opened, run_read);
  while (reading.next_pair() != nullptr) {
  }
  return reading.survey();
}

}  // namespace zambro
