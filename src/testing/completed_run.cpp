/*
 * Plays a whole run in memory, then checks its result. The constructor stores the three inputs,
 * loads both conference lists and compares them, all through one fixture; the record this fills is
 * what both check methods pass to stream_check. check_lines splits the written text into lines,
 * while check copies the findings into values.
 */
#include "testing/completed_run.h"

#include "app/output/check_text.h"
#include "app/run/compare_report.h"
#include "app/run/control_file_reader.h"

namespace zambro {

CompletedRun::CompletedRun(const CheckInputs& inputs, const RunFiles& names) {
  // Files are added under their stored names before load reads them by their typed names.
  fixture_.files.add_file(names.local.stored, inputs.local);
  fixture_.files.add_file(names.host.stored, inputs.host);
  fixture_.files.add_file(names.configuration.stored, inputs.configuration);
  RunRecord& record = fixture_.record;
  record.current_directory = fixture_.files.current_directory();
  record.report_path = PathName::typed(names.report);
  load(names.local, record.local_path, record.local);
  load(names.host, record.host_path, record.host);
  record.config_path.name = PathName::typed(names.configuration.typed);
  compare_and_report(fixture_.screen, fixture_.channels, record);
  fixture_.channels.close(kReportChannel);
}

void CompletedRun::load(const RunFile& file, InputPath& path, ConferenceList& list) {
  path.name = PathName::typed(file.typed);
  list.count_text = read_conference_count(fixture_.channels, path);
  load_conference_list(fixture_.channels, path, list.count_text, list);
}

std::vector<std::string> CompletedRun::check_lines(std::size_t line_list_budget) {
  std::string text;
  const CheckLineSink to_text = [&](std::string_view piece) { text.append(piece); };
  CheckLineWriter writer(record(), to_text);
  const FindingCounts counts = stream_check(
      record(), files(), [&](const StreamedFinding& finding) { writer.write(finding); },
      line_list_budget);
  std::vector<std::string> lines;
  // A last piece without a line end still counts: for "ab\ncd" the first pass takes 2 characters
  // and moves to 3; the second finds npos, substr stops at the end of the text, and 5, the size,
  // ends the loop.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  lines.push_back(summary_line(counts));
  return lines;
}

HandedFindings CompletedRun::check() {
  HandedFindings handed;
  handed.counts = stream_check(record(), files(), [&](const StreamedFinding& streamed) {
    HandedFinding& kept = handed.findings.emplace_back();
    kept.finding = streamed.finding;
    // Copied, so the kept finding owns its text once the callback returns.
    if (streamed.text) kept.text = std::string(*streamed.text);
    streamed.lines([&](long line) { kept.lines.push_back(line); });
  });
  return handed;
}

}  // namespace zambro
