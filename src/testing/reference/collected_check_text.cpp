/*
 * Builds each finding's line from its place, an optional note mark and its message, then passes
 * the lines to a sink with the summary last. Findings go out in the order the collection holds
 * them, so it must already be sorted.
 */
#include "testing/reference/collected_check_text.h"

#include "app/output/check_text.h"
#include "app/output/finding_text.h"
#include "files/shown_path.h"
#include "text/cp437.h"
#include "text/shell_quoting.h"

namespace zambro {

std::string finding_message(const Finding& finding, const CheckFindings& findings,
                            const RunRecord& record) {
  if (finding.kind != FindingKind::kPairedTwice) {
    return finding_message(finding, findings.text_of(finding), record);
  }
  const std::span<const long> lines = findings.lines_of(finding);
  std::string out = paired_twice_head(finding, lines.size(), record);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(lines[i]);
  }
  return out;
}

std::string finding_line(const Finding& finding, const CheckFindings& findings,
                         const RunRecord& record) {
  std::string line =
      with_member(shown_name(finding_file_name(finding, record)), finding_member(finding, record));
  if (finding.has_line()) line.append(":").append(std::to_string(finding.line));
  line += ": ";
  if (!finding.problem()) line += "note: ";
  // The message is in code page 437 and is converted to UTF-8 as it is appended; the parts before
  // it are appended as they are.
  cp437::append_utf8(line, finding_message(finding, findings, record));
  return line;
}

std::string summary_line(const CheckFindings& findings) {
  return summary_line(findings.counts());
}

void write_check_text(const CheckFindings& findings, const RunRecord& record,
                      const std::function<void(std::string_view line)>& sink) {
  for (const Finding& finding : findings.all()) sink(finding_line(finding, findings, record));
  sink(summary_line(findings));
}

}  // namespace zambro
