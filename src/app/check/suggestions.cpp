#include "app/check/suggestions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/check/configuration_survey.h"
#include "app/check/listed_conferences.h"
#include "app/check/name_mates.h"
#include "app/check/pairing_check.h"
#include "app/run/convert_line.h"
#include "text/ascii.h"

namespace zambro {
namespace {

constexpr std::size_t kNumbers = 65536;

// A near miss spelled as the CONVERT line it was meant to be: without the blanks before it, its
// word in capitals. REQUIRES: is_near_miss(line)
std::string corrected_spelling(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && is_space_or_tab(line[start])) ++start;
  std::string text(line.substr(start));
  for (std::size_t i = 0; i < kConvertWord.size(); ++i) text[i] = fold_ascii_case(text[i]);
  return text;
}

// The line with `host` in place of the digits of its host field, which keep their width when
// they were padded with leading zeros. REQUIRES: line is a well-formed CONVERT line, whose host
// field is a plain number between the "," after the "=" and the end or a ";".
std::string with_host(std::string_view line, ConferenceNumber host) {
  std::size_t begin = line.find(',', line.find('=')) + 1;
  while (is_space_or_tab(line[begin])) ++begin;
  std::size_t end = begin;
  while (end < line.size() && is_ascii_digit(line[end])) ++end;
  std::string digits = std::to_string(host);
  const std::size_t width = end - begin;
  if (line[begin] == '0' && width > digits.size()) digits.insert(0, width - digits.size(), '0');
  std::string text(line.substr(0, begin));
  text.append(digits).append(line.substr(end));
  return text;
}

// A surveyed line as the changes read it: a CONVERT line by its own reading, a near miss by
// that of its corrected spelling.
struct LineReading {
  ConvertLine parsed;
  std::string corrected;  // a near miss's corrected spelling; "" for a CONVERT line
};

LineReading read(const SurveyedLine& line) {
  if (!line.near_miss()) return {*line.convert, {}};
  std::string corrected = corrected_spelling(line.text);
  const ConvertLine parsed = parse_convert_line(corrected);
  return {parsed, std::move(corrected)};
}

// The change of a local conference's line: kCorrect spells a near miss right and no more;
// kRenumber gives the line another host number, and spells it right too when it is a near miss.
enum class Change : std::uint8_t { kNone, kCorrect, kRenumber, kAdd };

// What the planning knows of a local conference: how many lines pair it, the first of them
// (the only one, where a change may be made), and the change decided.
struct LocalState {
  std::uint32_t lines = 0;
  long line = 0;
  ConferenceNumber host = 0;  // the host conference the line pairs
  bool near_miss = false;     // the line is a near miss
  bool blocked = false;       // a malformed line names it
  Change change = Change::kNone;
  ConferenceNumber new_host = 0;  // the host conference the change pairs it with
};

struct HostState {
  std::uint32_t lines = 0;
  bool blocked = false;
  std::int32_t near_miss_local = -1;  // the local conference of a near miss that pairs it
};

class Planner {
 public:
  Planner(const RunRecord& record, FileSystem& files)
      : record_(record),
        files_(files),
        local_(record.local),
        host_(record.host),
        mates_(record.local, record.host),
        locals_(kNumbers),
        hosts_(kNumbers) {}

  std::vector<Suggestion> suggestions() {
    lines_ = read_configuration([&](const SurveyedLine& line) { count(line); });
    plan();
    std::vector<Suggestion> changes;
    read_configuration([&](const SurveyedLine& line) { write_change(line, changes); });
    write_additions(changes);
    return changes;
  }

 private:
  long read_configuration(const SurveyedLineSink& sink) {
    return survey_configuration(files_, record_.config_path.opened, record_.config_digest, sink);
  }

  // The first reading: how many lines pair each conference, and which ones take no part.
  void count(const SurveyedLine& line) {
    if (!line.near_miss()) last_convert_line_ = line.line_number;
    if (line.malformed()) {
      block(line.convert->pairing);
      return;
    }
    const LineReading reading = read(line);
    if (!reading.parsed.well_formed()) {
      block(reading.parsed.pairing);
      return;
    }
    const ConferenceNumber local = *reading.parsed.pairing.local;
    const ConferenceNumber host = *reading.parsed.pairing.host;
    LocalState& state = locals_[local];
    if (state.lines++ == 0) {
      state.line = line.line_number;
      state.host = host;
      state.near_miss = line.near_miss();
    }
    ++hosts_[host].lines;
    if (line.near_miss()) hosts_[host].near_miss_local = local;
  }

  void block(const Pairing& pairing) {
    if (pairing.local) locals_[*pairing.local].blocked = true;
    if (pairing.host) hosts_[*pairing.host].blocked = true;
  }

  // Each local conference is considered, and considered again when a change leaves the host
  // conference it could take (its mate, or the host of a near miss that shared it).
  void plan() {
    for (std::size_t local = 0; local < kNumbers; ++local) {
      consider(static_cast<ConferenceNumber>(local));
    }
    while (!pending_.empty()) {
      const ConferenceNumber local = pending_.back();
      pending_.pop_back();
      consider(local);
    }
  }

  void consider(ConferenceNumber local) {
    LocalState& state = locals_[local];
    if (state.blocked || state.lines > 1) return;
    if (state.change != Change::kNone && state.change != Change::kCorrect) return;
    const std::optional<ConferenceNumber> mate = mates_.host_of(local);
    const bool mate_free = mate && hosts_[*mate].lines == 0 && !hosts_[*mate].blocked;
    if (state.lines == 0) {
      if (!mate_free) return;
      state.change = Change::kAdd;
      state.new_host = *mate;
      hosts_[*mate].lines = 1;
      return;
    }
    const HostState& paired = hosts_[state.host];
    if (paired.blocked || (state.near_miss && paired.lines != 1)) return;
    if (mate_free && is_problem(local, state.host)) {
      state.change = Change::kRenumber;
      state.new_host = *mate;
      ++hosts_[*mate].lines;
      leave(state.host);
    } else if (state.near_miss && local != local_.first_number() &&
               state.host != host_.first_number()) {
      state.change = Change::kCorrect;
    }
  }

  bool is_problem(ConferenceNumber local, ConferenceNumber host) const {
    const std::optional<Finding> finding = judge_pairing(0, {local, host}, local_, host_);
    return finding && finding->problem();
  }

  // A renumbered line no longer pairs `host`.
  void leave(ConferenceNumber host) {
    HostState& state = hosts_[host];
    --state.lines;
    if (state.lines == 0) {
      if (const std::optional<ConferenceNumber> mate = mates_.local_of(host)) {
        pending_.push_back(*mate);
      }
    } else if (state.lines == 1 && state.near_miss_local >= 0) {
      pending_.push_back(static_cast<ConferenceNumber>(state.near_miss_local));
    }
  }

  // The second reading: the change of each line that one is decided for.
  void write_change(const SurveyedLine& line, std::vector<Suggestion>& changes) const {
    if (line.malformed()) return;
    if (!line.near_miss()) {
      const ConferenceNumber local = *line.convert->pairing.local;
      const LocalState& state = locals_[local];
      if (!changes_line(state, line.line_number)) return;
      changes.push_back(change_of(local, line, with_host(line.text, state.new_host)));
      return;
    }
    const LineReading reading = read(line);
    if (!reading.parsed.well_formed()) return;
    const ConferenceNumber local = *reading.parsed.pairing.local;
    const LocalState& state = locals_[local];
    if (!changes_line(state, line.line_number)) return;
    changes.push_back(change_of(local, line,
                                state.change == Change::kCorrect
                                    ? reading.corrected
                                    : with_host(reading.corrected, state.new_host)));
  }

  static bool changes_line(const LocalState& state, long line_number) {
    return state.change != Change::kNone && state.change != Change::kAdd &&
           state.line == line_number;
  }

  Suggestion change_of(ConferenceNumber local, const SurveyedLine& line,
                       std::string new_text) const {
    const LocalState& state = locals_[local];
    const bool renumbered = state.change != Change::kCorrect;
    return {.action = SuggestionAction::kReplace,
            .line = line.line_number,
            .old_text = std::string(line.text),
            .new_text = std::move(new_text),
            .local = local,
            .host = renumbered ? state.new_host : state.host,
            .old_host = renumbered ? std::optional<ConferenceNumber>(state.host) : std::nullopt,
            .near_miss = state.near_miss};
  }

  // The new lines, after the last line that is or becomes a CONVERT line.
  void write_additions(std::vector<Suggestion>& changes) const {
    long after = last_convert_line_;
    for (const LocalState& state : locals_) {
      if (state.near_miss &&
          (state.change == Change::kCorrect || state.change == Change::kRenumber)) {
        after = std::max(after, state.line);
      }
    }
    if (after == 0) after = lines_;
    for (std::size_t local = 0; local < kNumbers; ++local) {
      const LocalState& state = locals_[local];
      if (state.change != Change::kAdd) continue;
      changes.push_back({.action = SuggestionAction::kAdd,
                         .line = after,
                         .old_text = {},
                         .new_text = std::string(kConvertWord) + "=" + std::to_string(local) + "," +
                                     std::to_string(state.new_host),
                         .local = static_cast<ConferenceNumber>(local),
                         .host = state.new_host,
                         .old_host = std::nullopt});
    }
  }

  const RunRecord& record_;
  FileSystem& files_;
  ListedConferences local_;
  ListedConferences host_;
  NameMates mates_;
  std::vector<LocalState> locals_;  // by number
  std::vector<HostState> hosts_;    // by number
  std::vector<ConferenceNumber> pending_;
  long last_convert_line_ = 0;
  long lines_ = 0;
};

}  // namespace

std::vector<Suggestion> make_suggestions(const RunRecord& record, FileSystem& files) {
  return Planner(record, files).suggestions();
}

}  // namespace zambro
