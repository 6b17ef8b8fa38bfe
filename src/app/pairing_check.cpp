#include "app/pairing_check.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/finding_text.h"
#include "app/name_match.h"

namespace zambro {
namespace {

constexpr std::size_t kConferenceNumbers = 65536;

const ConferenceTable& table_of(const RunRecord& record, Side side) {
  return side == Side::kLocal ? record.local.table : record.host.table;
}

std::optional<ConferenceNumber> number_on(const PairingLine& line, Side side) {
  return side == Side::kLocal ? line.pair.local : line.pair.host;
}

// How many conversion lines pair each number of one side, and which lines pair a number that
// more than one line pairs. Lines are kept for those numbers only, so the common case of a
// clean mapping costs two counting tables and nothing per line.
class SidePairings {
 public:
  SidePairings(const std::deque<PairingLine>& lines, Side side) : count_(kConferenceNumbers) {
    for (const PairingLine& c : lines) {
      if (const auto n = number_on(c, side)) ++count_[*n];
    }
    for (const PairingLine& c : lines) {
      const auto n = number_on(c, side);
      if (n && count_[*n] > 1) lines_[*n].push_back(c.line_number);
    }
  }

  bool is_paired(ConferenceNumber n) const { return count_[n] > 0; }
  // The lines that pair n when there are several, else nothing.
  const std::vector<long>& several_lines(ConferenceNumber n) const {
    static const std::vector<long> kNone;
    const auto found = lines_.find(n);
    return found == lines_.end() ? kNone : found->second;
  }

 private:
  std::vector<std::uint32_t> count_;
  std::unordered_map<ConferenceNumber, std::vector<long>> lines_;
};

enum class LineFinding { kNone, kNotListed, kNamesDiffer, kLocalCut, kHostCut };

LineFinding find_on_line(const RunRecord& record, const ConversionPair& pair) {
  const bool local_listed = pair.local && record.local.table.contains(*pair.local);
  const bool host_listed = pair.host && record.host.table.contains(*pair.host);
  if (!local_listed || !host_listed) return LineFinding::kNotListed;
  switch (match_names(record.local.table.find(*pair.local)->name_line,
                      record.host.table.find(*pair.host)->name_line)) {
    case NameMatch::kSame:
      return LineFinding::kNone;
    case NameMatch::kLocalCut:
      return LineFinding::kLocalCut;
    case NameMatch::kHostCut:
      return LineFinding::kHostCut;
    case NameMatch::kDiffer:
      break;
  }
  return LineFinding::kNamesDiffer;
}

std::string_view unlisted_sides(const RunRecord& record, const ConversionPair& pair) {
  const bool local_listed = pair.local && record.local.table.contains(*pair.local);
  const bool host_listed = pair.host && record.host.table.contains(*pair.host);
  if (!local_listed && !host_listed) return "local and host not listed";
  return local_listed ? "host not listed" : "local not listed";
}

void count_finding(LineFinding finding, CheckTally& tally) {
  switch (finding) {
    case LineFinding::kNone:
      break;
    case LineFinding::kNotListed:
      ++tally.not_listed;
      break;
    case LineFinding::kNamesDiffer:
      ++tally.names_differ;
      break;
    case LineFinding::kLocalCut:
    case LineFinding::kHostCut:
      ++tally.notes;
      break;
  }
}

void write_line_finding(std::string& out, const RunRecord& record, const PairingLine& c,
                        LineFinding finding) {
  append_location(out, record.config_path.name.shown(), c.line_number);
  if (finding == LineFinding::kLocalCut || finding == LineFinding::kHostCut) out += "note: ";
  append_conference(out, record.local.table, Side::kLocal, c.pair.local);
  out += " paired with ";
  append_conference(out, record.host.table, Side::kHost, c.pair.host);
  out += ": ";
  switch (finding) {
    case LineFinding::kNotListed:
      out += unlisted_sides(record, c.pair);
      break;
    case LineFinding::kNamesDiffer:
      out += "names differ";
      break;
    case LineFinding::kLocalCut:
      out += "local name cut short";
      break;
    case LineFinding::kHostCut:
      out += "host name cut short";
      break;
    case LineFinding::kNone:
      break;
  }
}

void write_paired_twice(std::string& out, const RunRecord& record, Side side,
                        ConferenceNumber number, const std::vector<long>& lines) {
  append_location(out, record.config_path.name.shown(), lines.front());
  append_conference(out, table_of(record, side), side, number);
  out += " paired by ";
  out += std::to_string(lines.size());
  out += ' ';
  out += record.pairing_word;
  out += " lines: ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(lines[i]);
  }
}

// The paired-twice finding of the conversion's conference on one side, on the first of the
// lines that pair it.
void report_paired_twice(const RunRecord& record, const PairingLine& c, Side side,
                         const SidePairings& pairings, CheckTally& tally, std::string& out,
                         const CheckLineSink& sink) {
  const auto number = number_on(c, side);
  if (!number) return;
  const std::vector<long>& lines = pairings.several_lines(*number);
  if (lines.empty() || lines.front() != c.line_number) return;
  ++tally.paired_twice;
  out.clear();
  write_paired_twice(out, record, side, *number, lines);
  sink(out);
}

void report_unpaired(const RunRecord& record, Side side, const SidePairings& pairings,
                     CheckTally& tally, std::string& out, const CheckLineSink& sink) {
  const ConferenceTable& table = table_of(record, side);
  for (const ConferenceNumber number : table.numbers()) {
    if (pairings.is_paired(number)) continue;
    ++tally.notes;
    out.assign(side == Side::kLocal ? record.local_path.name.shown()
                                    : record.host_path.name.shown());
    out += ": note: ";
    append_conference(out, table, side, number);
    out += " is paired by no ";
    out += record.pairing_word;
    out += " line";
    sink(out);
  }
}

}  // namespace

CheckTally check_pairings(const RunRecord& record, const CheckLineSink& sink) {
  const std::deque<PairingLine>& lines = record.pairing_lines;
  CheckTally tally;
  tally.lines_checked = static_cast<long>(lines.size());
  const SidePairings local(lines, Side::kLocal);
  const SidePairings host(lines, Side::kHost);
  std::string out;
  for (const PairingLine& c : lines) {
    const LineFinding finding = find_on_line(record, c.pair);
    count_finding(finding, tally);
    if (finding != LineFinding::kNone) {
      out.clear();
      write_line_finding(out, record, c, finding);
      sink(out);
    }
    report_paired_twice(record, c, Side::kLocal, local, tally, out, sink);
    report_paired_twice(record, c, Side::kHost, host, tally, out, sink);
  }
  report_unpaired(record, Side::kLocal, local, tally, out, sink);
  report_unpaired(record, Side::kHost, host, tally, out, sink);
  sink(summary_line(tally));
  return tally;
}

ExitStatus check_exit_status(const CheckTally& tally) {
  return tally.problems() > 0 ? ExitStatus::kProblems : ExitStatus::kComplete;
}

}  // namespace zambro
