#include "app/check/run_check.h"

#include "app/check/configuration_findings.h"
#include "app/check/configuration_survey.h"
#include "app/check/list_findings.h"
#include "app/check/pairing_check.h"

namespace zambro {

CheckFindings check_run(const RunRecord& record, FileSystem& files) {
  CheckFindings out;
  find_configuration_problems(files, record, out);
  // The rules read the file again each time they need its lines; each reading is held to the
  // run's digest as the first was, so that all of them judge the file the run read.
  const PairingLineSource well_formed_lines = [&](const PairingLineVisit& visit) {
    survey_configuration(files, record.config_path.opened, record.config_digest,
                         [&](const SurveyedLine& line) {
                           if (line.verdict.kind != ConvertLineKind::kWellFormed) return;
                           visit({line.line_number, {line.verdict.local, line.verdict.host}});
                         });
  };
  // The lists' findings are added before the pairings', so that the pairings' named lines are the
  // last the pool takes; no finding on a list shares its file and line with one of the pairings',
  // so the sorted order is the same.
  for (const Side side : {Side::kLocal, Side::kHost}) {
    const InputPath& path = side == Side::kLocal ? record.local_path : record.host_path;
    const ConferenceList& list = side == Side::kLocal ? record.local : record.host;
    find_count_problems(files, list, path.opened, side, out);
    hand_over_listed_twice(
        files, list, path.opened, side,
        [&](const Finding& found, std::string_view text, std::span<const long> lines) {
          Finding finding = found;
          out.name_lines(finding, lines);
          out.add(finding, text);
        });
  }
  add_pairing_findings(record, well_formed_lines, record.pairing_line_count, out);
  out.sort();
  return out;
}

}  // namespace zambro
