// A complete run on three files in memory (L.DAT, H.DAT, C.CFG), its record ready for the
// check: read as the program's own run reads them, keeping no pairing lines, only their digest.
#pragma once

#include "app/run/run_record.h"
#include "testing/random_check_inputs.h"
#include "testing/report_fixture.h"

namespace zambro {

class CompletedRun {
 public:
  explicit CompletedRun(const CheckInputs& inputs);

  const RunRecord& record() const { return fixture_.record; }
  MemoryFileSystem& files() { return fixture_.files; }

 private:
  void load(const std::string& name, InputPath& path, ConferenceList& list);

  ReportFixture fixture_;
};

}  // namespace zambro
