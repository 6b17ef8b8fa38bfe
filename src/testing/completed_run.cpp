#include "testing/completed_run.h"

#include "app/run/compare_report.h"
#include "app/run/control_file_reader.h"

namespace zambro {

CompletedRun::CompletedRun(const CheckInputs& inputs) {
  fixture_.files.add_file("L.DAT", inputs.local);
  fixture_.files.add_file("H.DAT", inputs.host);
  fixture_.files.add_file("C.CFG", inputs.configuration);
  RunRecord& record = fixture_.record;
  record.current_directory = fixture_.files.current_directory();
  record.pairing_word = "CONVERT";
  load("L.DAT", record.local_path, record.local);
  load("H.DAT", record.host_path, record.host);
  record.config_path.name = PathName::typed("C.CFG");
  compare_and_report(fixture_.screen, fixture_.channels, kConvertLines, record);
  fixture_.channels.close(kReportChannel);
}

void CompletedRun::load(const std::string& name, InputPath& path, ConferenceList& list) {
  path.name = PathName::typed(name);
  list.count_text = read_conference_count(fixture_.channels, path.name);
  path.opened = load_conference_list(fixture_.channels, path.name, list.count_text, list);
}

}  // namespace zambro
