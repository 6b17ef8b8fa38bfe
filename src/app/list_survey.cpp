#include "app/list_survey.h"

#include <utility>

#include "app/conference_number.h"
#include "app/plain_number.h"
#include "app/second_reading.h"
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

// Remembers where each number was last listed, to tell every repeat.
class Listings {
 public:
  explicit Listings(std::vector<ListedTwice>& repeats)
      : last_line_(kConferenceNumbers, 0), repeats_(repeats) {}

  void add(ConferenceNumber number, long line_number) {
    long& last = last_line_[number];
    if (last != 0) repeats_.push_back({number, last, line_number});
    last = line_number;
  }

 private:
  std::vector<long> last_line_;  // 0: not listed yet (no number line stands before line 12)
  std::vector<ListedTwice>& repeats_;
};

// Files one pair read after the first against the count.
class PairTally {
 public:
  PairTally(ListSurvey& survey, double reach) : survey_(survey), reach_(reach) {}

  void add(SurveyedConference& pair, Listings& listings) {
    pair.within_count = static_cast<double>(read_++) < reach_;
    if (pair.within_count) {
      if (!pair.value) return;
      ++survey_.pairs_within_count;
      listings.add(*pair.value, pair.line_number);
    } else if (after_count_open_ && pair.plain) {
      ++survey_.pairs_after_count;
      listings.add(*pair.value, pair.line_number);
    } else {
      after_count_open_ = false;
    }
  }

 private:
  ListSurvey& survey_;
  double reach_;
  long read_ = 0;
  bool after_count_open_ = true;
};

}  // namespace

ListSurvey survey_list(FileSystem& files, const std::string& opened, const LineDigest& run_read) {
  SecondReading file(files, opened, run_read);
  ListSurvey survey;
  std::string line;
  while (survey.lines < kCountLine && !file.at_end()) survey.lines = file.read_line(line);
  if (survey.lines == kCountLine) {
    survey.count_line = line;
    const PlainNumber count = read_plain_number(line);
    if (count.form == PlainNumberForm::kWhole) survey.count = count.value;
  }
  Listings listings(survey.listed_twice);
  PairTally tally(survey, reach_of(survey.count_line));
  while (!file.at_end()) {
    SurveyedConference pair;
    pair.line_number = survey.lines = file.read_line(pair.number_line);
    if (file.at_end()) {
      survey.unfinished = UnfinishedPair{pair.line_number, std::move(pair.number_line)};
      break;
    }
    survey.lines = file.read_line(pair.name_line);
    pair.value = listed_number(pair.number_line);
    pair.plain = is_plain_whole_number(pair.number_line);
    if (!survey.first) {
      if (pair.value) listings.add(*pair.value, pair.line_number);
      survey.first = std::move(pair);
      continue;
    }
    tally.add(pair, listings);
    survey.pairs.push_back(std::move(pair));
  }
  return survey;
}

}  // namespace zambro
