// A complete run on three files in memory, its record ready for the check: read as the program's
// own run reads them (the counts, the lists, then the comparison writing the report), keeping
// no CONVERT lines, only their digests. The files are L.DAT, H.DAT and C.CFG, typed as they are
// stored, unless told otherwise.
//
// The check then runs as the program runs it (streamed_check.h), its findings handed over one by
// one, as the lines the program writes or as values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/check/finding.h"
#include "app/check/streamed_check.h"
#include "app/run/run_record.h"
#include "testing/random_check_inputs.h"
#include "testing/report_fixture.h"

namespace zambro {

// Where a file is kept in memory, and the name the run is given for it.
struct RunFile {
  std::string stored;
  std::string typed;
};

struct RunFiles {
  RunFile local{"L.DAT", "L.DAT"};
  RunFile host{"H.DAT", "H.DAT"};
  RunFile configuration{"C.CFG", "C.CFG"};
  std::string report = "compare.rpt";
};

// A finding as the check handed it over, kept: its value, its text and the lines it names.
struct HandedFinding {
  Finding finding;
  std::optional<std::string> text;
  std::vector<long> lines;
};

struct HandedFindings {
  std::vector<HandedFinding> findings;
  FindingCounts counts;
};

class CompletedRun {
 public:
  explicit CompletedRun(const CheckInputs& inputs, const RunFiles& names = {});

  const RunRecord& record() const { return fixture_.record; }
  // For a test that makes the record say more than the run could (a current directory that
  // the files lie outside of).
  RunRecord& record() { return fixture_.record; }
  MemoryFileSystem& files() { return fixture_.files; }

  // Every line the check writes, without its line end: a line for each finding, then the
  // summary.
  std::vector<std::string> check_lines(std::size_t line_list_budget = kLineListBudget);
  HandedFindings check();

 private:
  void load(const RunFile& file, InputPath& path, ConferenceList& list);

  ReportFixture fixture_;
};

}  // namespace zambro
