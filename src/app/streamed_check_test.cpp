#include "app/streamed_check.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/check_text.h"
#include "app/pairing_check.h"
#include "app/run_check.h"
#include "testing/completed_run.h"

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
  const FindingCounts counts = stream_check(
      run.record(), run.files(),
      [&](const StreamedFinding& finding) {
        write_finding_line(finding, run.record(),
                           [&](std::string_view piece) { text.append(piece); });
      },
      budget);
  text.append(summary_line(counts)).append("\n");
  return text + status_line(check_exit_status(counts));
}

// The streamed check hands over the findings in the order the collected ones are sorted into,
// with the same lines, texts and counts, whatever its lists' budget: none at all (every
// paired-twice finding reads the file again), a little (a few lists gathered at a time) or
// plenty (one reading gathers them all).
TEST(StreamedCheck, WritesWhatTheCollectedFindingsWrite) {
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

}  // namespace
}  // namespace zambro
