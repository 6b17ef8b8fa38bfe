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

using Conversion = PairingCheck::Conversion;

std::optional<ConferenceNumber> number_on(const Conversion& conversion, Side side) {
  return side == Side::kLocal ? conversion.pair.local : conversion.pair.host;
}

// How many conversion lines pair each number of one side, and which lines pair a number that
// more than one line pairs. Lines are kept for those numbers only, so the common case of a
// clean mapping costs two counting tables and nothing per line.
class SidePairings {
 public:
  SidePairings(const std::deque<Conversion>& conversions, Side side) : count_(kConferenceNumbers) {
    for (const Conversion& c : conversions) {
      if (const auto n = number_on(c, side)) ++count_[*n];
    }
    for (const Conversion& c : conversions) {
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

LineFinding find_on_line(const ConferenceLists& lists, const ConversionPair& pair) {
  const bool local_listed = pair.local && lists.LocalName.contains(*pair.local);
  const bool host_listed = pair.host && lists.HostName.contains(*pair.host);
  if (!local_listed || !host_listed) return LineFinding::kNotListed;
  switch (match_names(lists.LocalName[*pair.local], lists.HostName[*pair.host])) {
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

std::string_view unlisted_sides(const ConferenceLists& lists, const ConversionPair& pair) {
  const bool local_listed = pair.local && lists.LocalName.contains(*pair.local);
  const bool host_listed = pair.host && lists.HostName.contains(*pair.host);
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

void write_line_finding(std::string& out, const ConferenceLists& lists, std::string_view path,
                        const Conversion& c, LineFinding finding) {
  append_location(out, path, c.line_number);
  if (finding == LineFinding::kLocalCut || finding == LineFinding::kHostCut) out += "note: ";
  append_conference(out, lists, Side::kLocal, c.pair.local);
  out += " paired with ";
  append_conference(out, lists, Side::kHost, c.pair.host);
  out += ": ";
  switch (finding) {
    case LineFinding::kNotListed:
      out += unlisted_sides(lists, c.pair);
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

void write_paired_twice(std::string& out, const ConferenceLists& lists, std::string_view path,
                        Side side, ConferenceNumber number, const std::vector<long>& lines) {
  append_location(out, path, lines.front());
  append_conference(out, lists, side, number);
  out += " paired by ";
  out += std::to_string(lines.size());
  out += " CONVERT lines: ";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(lines[i]);
  }
}

// The paired-twice finding of the conversion's conference on one side, on the first of the
// lines that pair it.
void report_paired_twice(const ConferenceLists& lists, const CheckSources& sources,
                         const Conversion& c, Side side, const SidePairings& pairings,
                         CheckTally& tally, std::string& out, const CheckLineSink& sink) {
  const auto number = number_on(c, side);
  if (!number) return;
  const std::vector<long>& lines = pairings.several_lines(*number);
  if (lines.empty() || lines.front() != c.line_number) return;
  ++tally.paired_twice;
  out.clear();
  write_paired_twice(out, lists, sources.config_path, side, *number, lines);
  sink(out);
}

void report_unpaired(const ConferenceLists& lists, std::string_view list_path, Side side,
                     const SidePairings& pairings, CheckTally& tally, std::string& out,
                     const CheckLineSink& sink) {
  const ConferenceTable& names = side == Side::kLocal ? lists.LocalName : lists.HostName;
  for (const ConferenceNumber number : names.numbers()) {
    if (pairings.is_paired(number)) continue;
    ++tally.notes;
    out.assign(list_path);
    out += ": note: ";
    append_conference(out, lists, side, number);
    out += " is paired by no CONVERT line";
    sink(out);
  }
}

}  // namespace

void PairingCheck::conversion(long line_number, const ConversionPair& pair) {
  conversions_.push_back({line_number, pair});
}

CheckTally PairingCheck::report(const ConferenceLists& lists, const CheckSources& sources,
                                const CheckLineSink& sink) const {
  CheckTally tally;
  tally.lines_checked = static_cast<long>(conversions_.size());
  const SidePairings local(conversions_, Side::kLocal);
  const SidePairings host(conversions_, Side::kHost);
  std::string out;
  for (const Conversion& c : conversions_) {
    const LineFinding finding = find_on_line(lists, c.pair);
    count_finding(finding, tally);
    if (finding != LineFinding::kNone) {
      out.clear();
      write_line_finding(out, lists, sources.config_path, c, finding);
      sink(out);
    }
    report_paired_twice(lists, sources, c, Side::kLocal, local, tally, out, sink);
    report_paired_twice(lists, sources, c, Side::kHost, host, tally, out, sink);
  }
  report_unpaired(lists, sources.local_path, Side::kLocal, local, tally, out, sink);
  report_unpaired(lists, sources.host_path, Side::kHost, host, tally, out, sink);
  sink(summary_line(tally));
  return tally;
}

}  // namespace zambro
