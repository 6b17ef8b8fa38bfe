// The check hands its findings over as it makes them and keeps none (streamed_check.h); the
// check that collects and sorts them all is the straightforward reference
// (testing/reference/collected_check.h). On random inputs with every kind of finding both must
// say the same, line for line, and fault alike on a file changed since the run.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/check/pairing_check.h"
#include "app/check/streamed_check.h"
#include "app/output/check_text.h"
#include "app/output/stderr_note.h"
#include "testing/completed_run.h"
#include "testing/control_file_builder.h"
#include "testing/reference/collected_check.h"
#include "testing/reference/collected_check_text.h"
#include "text/fault.h"

namespace zambro {
namespace {

std::string status_line(ExitStatus status) {
  return "status " + std::to_string(static_cast<int>(status));
}

// The check's output as the collected findings write it: every line, then the summary.
std::string written(const CheckFindings& findings, const RunRecord& record) {
  std::string text;
  write_check_text(findings, record,
                   [&](std::string_view line) { text.append(line).append("\n"); });
  return text + status_line(check_exit_status(findings));
}

// The same as the streamed check writes it.
std::string streamed(CompletedRun& run, std::size_t budget) {
  std::string text;
  const CheckLineSink to_text = [&](std::string_view piece) { text.append(piece); };
  CheckLineWriter lines(run.record(), to_text);
  const FindingCounts counts = stream_check(
      run.record(), run.files(), [&](const StreamedFinding& finding) { lines.write(finding); },
      budget);
  text.append(summary_line(counts)).append("\n");
  return text + status_line(check_exit_status(counts));
}

// The streamed check hands over the findings in the order the collected ones are sorted into,
// with the same lines, texts and counts, whatever its lists' budget: none at all (every
// paired-twice finding reads the file again), a little (a few lists gathered at a time) or
// plenty (one reading gathers them all).
TEST(StreamedCheckDifferential, WritesWhatTheCollectedFindingsWrite) {
  std::array<long, kFindingKinds> seen{};
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const CheckInputs inputs = random_check_inputs(seed);
    CompletedRun run(inputs);
    const CheckFindings findings = check_run(run.record(), run.files());
    for (const Finding& finding : findings.all()) ++seen[static_cast<std::size_t>(finding.kind)];
    const std::string expected = written(findings, run.record());
    for (const std::size_t budget : {std::size_t{0}, std::size_t{300}, kLineListBudget}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", budget " + std::to_string(budget));
      ASSERT_EQ(streamed(run, budget), expected);
    }
  }
  // The inputs gave every kind of finding, so that the order of each was compared.
  for (std::size_t k = 0; k < kFindingKinds; ++k) {
    EXPECT_GT(seen[k], 0) << kind_name(static_cast<FindingKind>(k));
  }
}

// The note a check ends with, "" when it ends without a fault; and whether the streamed check
// handed any finding over first.
struct CheckEnd {
  std::string note;
  bool handed_over = false;
};

CheckEnd collected_end(CompletedRun& run) {
  try {
    check_run(run.record(), run.files());
  } catch (const Fault& fault) {
    return {fault_note(fault, run.record().current_directory)};
  }
  return {};
}

CheckEnd streamed_end(CompletedRun& run) {
  CheckEnd end;
  try {
    stream_check(run.record(), run.files(),
                 [&](const StreamedFinding&) { end.handed_over = true; });
  } catch (const Fault& fault) {
    end.note = fault_note(fault, run.record().current_directory);
  }
  return end;
}

struct ChangedCase {
  std::string name;
  std::string file;
  std::string contents;
};

class ChangedFile : public testing::TestWithParam<ChangedCase> {};

// A file changed since the run ends the streamed check with the collected check's fault, before
// any finding is handed over.
TEST_P(ChangedFile, FaultsAsTheCollectedCheckBeforeAnyFinding) {
  const CheckInputs inputs = random_check_inputs(5);
  CompletedRun run(inputs);
  const ChangedCase& c = GetParam();
  run.files().add_file(c.file,
                       c.contents.empty() ? inputs.configuration + "CONVERT=1,2\r\n" : c.contents);
  const CheckEnd expected = collected_end(run);
  ASSERT_NE(expected.note, "");
  const CheckEnd streamed = streamed_end(run);
  EXPECT_EQ(streamed.note, expected.note);
  EXPECT_FALSE(streamed.handed_over);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChangedFile,
    testing::Values(ChangedCase{"configuration_grew", "C.CFG", ""},
                    ChangedCase{"configuration_paired_otherwise", "C.CFG", "CONVERT=1,2\r\n"},
                    ChangedCase{"local_list", "L.DAT", ControlFileBuilder({{"1", "A"}}).bytes()},
                    ChangedCase{"host_list", "H.DAT", ControlFileBuilder({{"101", "B"}}).bytes()}),
    [](const testing::TestParamInfo<ChangedCase>& c) { return c.param.name; });

}  // namespace
}  // namespace zambro
