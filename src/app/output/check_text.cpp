#include "app/output/check_text.h"

#include "app/output/finding_text.h"
#include "files/shown_path.h"
#include "text/cp437.h"
#include "text/shell_quoting.h"

namespace zambro {
namespace {

std::string counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// " (1 not-listed, 0 names-differ, ...)" for the kinds that are problems, or those that are not.
std::string kind_counts(const FindingCounts& findings, bool problems) {
  std::string out = " (";
  bool first = true;
  for (std::size_t k = 0; k < kFindingKinds; ++k) {
    const auto kind = static_cast<FindingKind>(k);
    if (is_problem(kind) != problems) continue;
    if (!first) out += ", ";
    first = false;
    out.append(std::to_string(findings.count(kind))).append(" ").append(kind_name(kind));
  }
  return out + ")";
}

// The lines are written in pieces of about this size.
constexpr std::size_t kPiece = 1 << 12;

}  // namespace

CheckLineWriter::CheckLineWriter(const RunRecord& record, const CheckLineSink& sink)
    : record_(record), sink_(sink) {
  for (const FindingFile file :
       {FindingFile::kConfiguration, FindingFile::kLocal, FindingFile::kHost}) {
    file_names_[static_cast<std::size_t>(file)] =
        with_member(shown_name(finding_file_name({.file = file}, record)),
                    finding_member({.file = file}, record));
  }
}

void CheckLineWriter::start_line(const Finding& finding) {
  piece_.assign(file_names_[static_cast<std::size_t>(finding.file)]);
  if (finding.has_line()) piece_.append(":").append(std::to_string(finding.line));
  piece_ += ": ";
  if (!finding.problem()) piece_ += "note: ";
}

void CheckLineWriter::write(const StreamedFinding& streamed) {
  const Finding& finding = streamed.finding;
  start_line(finding);
  if (finding.kind != FindingKind::kPairedTwice) {
    cp437::append_utf8(piece_, finding_message(finding, streamed.text, record_));
    piece_ += '\n';
    sink_(piece_);
    return;
  }
  cp437::append_utf8(piece_, paired_twice_head(finding, finding.lines_count, record_));
  bool first = true;
  streamed.lines([&](long line) {
    if (!first) piece_ += ", ";
    first = false;
    piece_ += std::to_string(line);
    if (piece_.size() < kPiece) return;
    sink_(piece_);
    piece_.clear();
  });
  piece_ += '\n';
  sink_(piece_);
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
