/*
 * Gathers the findings on the configuration, the pairings and both lists into one sorted set.
 */
#include "app/run_check.h"

#include <vector>

#include "app/configuration_findings.h"
#include "app/list_findings.h"
#include "app/pairing_check.h"

namespace zambro {

CheckFindings check_run(const RunRecord& record, FileSystem& files) {
  CheckFindings out;
  const std::vector<long> malformed = find_configuration_problems(files, record, out);
  // Takes the malformed lines found by the configuration pass, so it has to follow it.
  add_pairing_findings(record, malformed, out);
  find_list_problems(survey_list(files, record.local_path.opened), record.local,
                     record.local_path.opened, Side::kLocal, out);
  find_list_problems(survey_list(files, record.host_path.opened), record.host,
                     record.host_path.opened, Side::kHost, out);
  // Until here the findings stand in the order the checks added them.
  out.sort();
  return out;
}

}  // namespace zambro
