#include "app/output/check_text.h"

#include <algorithm>
#include <vector>

#include "app/output/colour_codes.h"
#include "app/output/finding_text.h"
#include "files/shown_path.h"
#include "text/cp437.h"
#include "text/shell_quoting.h"

namespace zambro {
namespace {

std::string counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// " (20 names-differ, 4 not-listed)" for the kinds that are problems, or those that are not,
// and that occur: most first, those of equal count in their kinds' order. "" when none occurs.
std::string kind_counts(const FindingCounts& findings, bool problems) {
  std::vector<FindingKind> kinds;
  for (std::size_t k = 0; k < kFindingKinds; ++k) {
    const auto kind = static_cast<FindingKind>(k);
    if (is_problem(kind) == problems && findings.count(kind) > 0) kinds.push_back(kind);
  }
  if (kinds.empty()) return "";
  std::stable_sort(kinds.begin(), kinds.end(), [&](FindingKind a, FindingKind b) {
    return findings.count(a) > findings.count(b);
  });
  std::string out = " (";
  for (const FindingKind kind : kinds) {
    if (kind != kinds.front()) out += ", ";
    out.append(std::to_string(findings.count(kind))).append(" ").append(kind_name(kind));
  }
  return out + ")";
}

// The lines are written in pieces of about this size.
constexpr std::size_t kPiece = 1 << 12;

}  // namespace

CheckLineWriter::CheckLineWriter(const RunRecord& record, const CheckLineSink& sink,
                                 CheckTextStyle style)
    : record_(record), sink_(sink), style_(style) {
  for (const FindingFile file :
       {FindingFile::kConfiguration, FindingFile::kLocal, FindingFile::kHost}) {
    file_names_[static_cast<std::size_t>(file)] =
        with_member(shown_name(finding_file_name({.file = file}, record)),
                    finding_member({.file = file}, record));
  }
}

void CheckLineWriter::start_line(const Finding& finding) {
  piece_.clear();
  if (style_.colour) piece_ += colour_codes::kBold;
  piece_ += file_names_[static_cast<std::size_t>(finding.file)];
  if (finding.has_line()) piece_.append(":").append(std::to_string(finding.line));
  piece_ += ":";
  close_colour();
  piece_ += " ";
  open_message_colour(finding);
  if (!finding.problem()) piece_ += "note: ";
}

void CheckLineWriter::open_message_colour(const Finding& finding) {
  if (style_.colour) piece_ += finding.problem() ? colour_codes::kRed : colour_codes::kCyan;
}

void CheckLineWriter::close_colour() {
  if (style_.colour) piece_ += colour_codes::kPlain;
}

void CheckLineWriter::end_line() {
  close_colour();
  piece_ += '\n';
  sink_(piece_);
}

void CheckLineWriter::write(const StreamedFinding& streamed) {
  const Finding& finding = streamed.finding;
  if (!style_.notes && !finding.problem()) return;
  start_line(finding);
  if (finding.kind != FindingKind::kPairedTwice) {
    cp437::append_utf8(piece_, finding_message(finding, streamed.text, record_));
    end_line();
    return;
  }
  cp437::append_utf8(piece_, paired_twice_head(finding, finding.lines_count, record_));
  bool first = true;
  streamed.lines([&](long line) {
    if (!first) piece_ += ", ";
    first = false;
    piece_ += std::to_string(line);
    if (piece_.size() < kPiece) return;
    // Each piece closes its colour and the next opens it again: output cut between them
    // leaves the terminal plain.
    close_colour();
    sink_(piece_);
    piece_.clear();
    open_message_colour(finding);
  });
  end_line();
}

void CheckLineWriter::write_summary(const FindingCounts& counts) {
  piece_.clear();
  if (style_.colour) piece_ += colour_codes::kBold;
  piece_ += summary_line(counts);
  end_line();
}

// Scripts read the summary by its words, "conversion lines checked" among them, which stay as
// they have always been written.
std::string summary_line(const FindingCounts& findings) {
  return "zambro: " +
         counted(findings.lines_checked, "conversion line checked", "conversion lines checked") +
         ": " + counted(findings.problems(), "problem", "problems") + kind_counts(findings, true) +
         ", " + counted(findings.notes(), "note", "notes") + kind_counts(findings, false);
}

}  // namespace zambro
