// A survey of a conference list (CONTROL.DAT) as the file really holds it, read a second time to
// its very end, for the check after the run. Where the run stops at the count (line 11) and keeps
// only what its tables need, the survey reads every pair of lines, also past the count's end, so
// that the check can tell a count that lies, a number listed twice and a list that is no list.
//
//   line 11              the count line, as read
//   lines 12-13          the first conference
//   lines 14-15, ...     every further pair (number line, name line) to the end of the file
//
// Each pair carries the line number of its number line, both lines as read, the number's value
// by the very rule the report's tables file it under (listed_number, conference_number.h), and
// whether its number line is a plain whole number 0 to 65,535 (plain_number.h: digits, blanks
// around them allowed, nothing else). The count is whole when its line is such a plain number.
//
// The pairs the count covers are those the run read: while fewer than the count (to number, as
// the run reads it) were read; a count that to number refuses covers none. Against the count:
//   - pairs_within_count: covered pairs whose number has a value, those the run filed in its
//     table, repeats included;
//   - pairs_after_count: the pairs right after the covered ones whose number line is plain, up
//     to the first that is not (there the closing lines, welcome, news and goodbye, begin).
// A number listed twice is told at each repeat with the line of its previous listing, among
// the listings: the first conference, the covered pairs with a value and the pairs after the
// count. The later is the one the report's table holds when both are covered. A file that ends
// inside a pair (a number line without its name, also line 12 alone) is told in `unfinished`,
// not a fault; a file that ends before line 11 or 12 has no count line or no first conference.
//
// The pairs are handed over one at a time as the file is read and none is kept but the first
// conference, so that a list of millions of pairs costs what a list of ten does: the reading
// keeps the line of each number's last listing (65,536 of them), nothing more.
//
// The lines the run read (as far as the count, or to the end of a shorter file) must be those the
// survey reads; the lines after them, which the run never read, are surveyed as they stand now.
//
// Faults: the file's own (it cannot be opened or read), and a file that differs from the lines
// the run read (second_reading.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/check/second_reading.h"
#include "app/run/conference_table.h"
#include "app/run/line_digest.h"
#include "app/run/run_record.h"
#include "files/file_system.h"

namespace zambro {

struct SurveyedConference {
  long line_number = 0;  // of the number line, counting the file's lines from 1
  std::string number_line;
  std::string name_line;
  std::optional<ConferenceNumber> value;  // as the report's tables file it; none: not filed
  bool plain = false;                     // the number line is a plain whole number
  bool within_count = false;              // one of the pairs the count covers (not the first)
  bool first = false;                     // the first conference (lines 12 and 13)
  // One of the list's listings (the first conference, a covered pair with a value, a plain pair
  // right after the covered ones), as opposed to the closing lines and the pairs without one.
  bool listed = false;
  long earlier_line = 0;  // a listing's number listed before: the previous listing's number line
};

// A number line that the file ends after, with no name line.
struct UnfinishedPair {
  long line_number = 0;
  std::string number_line;
};

struct ListSurvey {
  long lines = 0;                         // every line of the file
  std::optional<std::string> count_line;  // line 11; none when the file ends before it
  std::optional<ConferenceNumber> count;  // the count when its line is a plain whole number
  std::optional<SurveyedConference> first;
  std::optional<UnfinishedPair> unfinished;
  long pairs_within_count = 0;
  long pairs_after_count = 0;

  // A whole count that more pairs were due for than the file holds.
  bool holds_fewer_than_count() const { return count && pairs_within_count < *count; }
};

// A reading of the list, pair by pair.
class ListReading {
 public:
  // Opens the list where the run read it (RunRecord's local_path: its native path and, for a
  // packet, the member), and reads it as far as its count line; every line is held to
  // `run_read`, the digest of what the run read of it (the list's digest).
  // REQUIRES: run_read outlives the reading.
  ListReading(FileSystem& files, const InputPath& path, const LineDigest& run_read);
  // The same for the list at the native path `opened`, read as the run reads any list.
  ListReading(FileSystem& files, const std::string& opened, const LineDigest& run_read)
      : ListReading(files, InputPath{{}, opened, {}}, run_read) {}

  // Reads the next pair: the first conference, then each further pair in file order; nullptr
  // once the file has ended. The pair is valid until the next call.
  const SurveyedConference* next_pair();
  // What the reading has found so far: the whole file's once next_pair returned nullptr.
  const ListSurvey& survey() const { return survey_; }

 private:
  void tally(SurveyedConference& pair);
  void list(SurveyedConference& pair);

  SecondReading file_;
  ListSurvey survey_;
  SurveyedConference pair_;
  std::vector<long> last_listed_;  // by number, the line of its last listing; 0: none yet
  double reach_ = 0;               // how far the count reaches (see list_survey.cpp)
  long read_ = 0;                  // the pairs read after the first
  bool after_count_open_ = true;
};

// Reads the whole list and tells what it holds.
ListSurvey survey_list(FileSystem& files, const std::string& opened, const LineDigest& run_read);

}  // namespace zambro
