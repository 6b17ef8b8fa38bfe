// The whole run as one JSON document, for scripts: the paths, both lists as their files hold
// them, every CONVERT line with the report row it makes, the check's findings and their counts,
// the changes it proposes (suggestions.h), the exit status and the fault. doc/json.md gives the
// schema; doc/zambro.schema.json states it.
//
// The document is written as it is read, value by value (json_writer.h), and handed to the sink
// in pieces of a few kilobytes; nothing of it is held, so that a list of millions of
// conferences, a configuration of millions of CONVERT lines and a finding that names millions of
// lines cost what small ones cost. Each list, each CONVERT line and each finding stands on a
// line of its own. The lines come from a second reading of the configuration file
// (configuration_survey.h), the lists from a reading of each (list_survey.h), both by the
// native paths the run opened.
//
// Texts from the files (names, number lines, the CONVERT lines, the messages) are code page
// 437 and become UTF-8 by its glyphs; paths given on the command line and paths as opened are
// native bytes, copied as they are, each byte that is not UTF-8 written as U+FFFD. Files are
// named as opened the way the check's lines name them (shown_path.h). A value the run never
// got to (a file not opened, the findings of a run that did not complete) is null.
//
// A second reading that faults (a file removed or changed since the run) ends that reading: a
// list or the CONVERT lines are null when it faults before any of theirs was written, and end
// where they stand otherwise. The document stays whole and tells the fault, and the run's status
// becomes a fault's unless the run had failed already.
#pragma once

#include <string>

#include "app/output/json_writer.h"
#include "app/run/exit_status.h"
#include "app/run/run_outcome.h"
#include "app/run/run_record.h"
#include "files/file_system.h"

namespace zambro {

struct JsonReportEnd {
  ExitStatus status = ExitStatus::kComplete;  // as the document states it
  // The note for standard error of a second reading's fault, "" when there was none.
  std::string reading_fault_note;
};

// After a complete run the check runs here (streamed_check.h), so that a fault of its second
// reading is told in the document like any other; after any other run the findings are null.
// Its findings are written as it hands them over, never collected; a file found changed before
// the first of them leaves them null, one that changes while the check reads it ends their
// array where it stands and leaves the summary null.
// The suggestions follow a check that handed all its findings over, null otherwise or when
// their readings fault.
// REQUIRES: the run took its digests (RunRecord's leave_out_digests was not called).
JsonReportEnd write_json_report(const RunRecord& record, const RunOutcome& outcome,
                                FileSystem& files, const JsonSink& sink);

}  // namespace zambro
