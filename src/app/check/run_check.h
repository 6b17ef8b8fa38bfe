// The whole check after a complete run: the rules on the pairings the record holds
// (pairing_check.h), and what only a second reading of the three files shows, each read by
// its path as the run opened it: the configuration's malformed lines and a configuration with
// no pairing line (configuration_findings.h), each list's count and repeats
// (list_findings.h). A malformed line gets no other finding and pairs nothing. The findings
// come back ordered as a compiler orders its messages.
//
// This is the check in its plainest form, every finding collected and then sorted; its memory
// grows with the findings. The program writes the same findings as streamed_check.h makes them,
// in the same order, and the tests hold the one to the other.
//
// Faults: a file that cannot be read a second time or no longer holds what the run read is a
// fault of the check (a zambro::Fault concerning the file), not a finding.
#pragma once

#include "app/check/finding.h"
#include "app/run/run_record.h"
#include "files/file_system.h"

namespace zambro {

// REQUIRES: record is the record of a complete run that took its digests.
CheckFindings check_run(const RunRecord& record, FileSystem& files);

}  // namespace zambro
