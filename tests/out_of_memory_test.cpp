// Memory that runs out anywhere in a run is told, never an abort: a test-only build of zambro
// (failing_allocations.cpp) makes its Nth allocation fail, for every N of a small run on the
// examples, with and without --check and --json, once with that allocation alone failing and
// once with every allocation from it on, as when memory stays short (then a handler that
// allocates to say what went wrong fails too).
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "testing/scoped_environment_variable.h"
#include "testing/scratch_directory.h"

namespace zambro::e2e {
namespace {

constexpr std::string_view kOutOfMemoryNote = "zambro: Out of memory\n";

struct OutOfMemoryCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;  // the paths not given, one a line
};

void PrintTo(const OutOfMemoryCase& c, std::ostream* out) {
  *out << c.name;
}

class OutOfMemory : public testing::TestWithParam<OutOfMemoryCase> {
 protected:
  OutOfMemory() { copy_examples(work_); }

  // Runs the build with `fail` (a variable of failing_allocations.cpp, or none) set to n, and
  // returns the result and how many allocations the run made.
  std::pair<ProgramResult, long> run(const char* fail, long n) {
    const std::filesystem::path count_file = work_.path() / "allocations";
    std::filesystem::remove(count_file);
    ScopedEnvironmentVariable count("ZAMBRO_ALLOCATION_COUNT", count_file.string());
    ScopedEnvironmentVariable failing(fail, std::to_string(n));
    ProgramResult result = run_other_program(ZAMBRO_FAILING_ALLOCATIONS_BINARY, work_.path(),
                                             GetParam().arguments, GetParam().input);
    long allocations = -1;  // none written: the run did not reach its exit
    std::ifstream(count_file) >> allocations;
    return {std::move(result), allocations};
  }

  ScratchDirectory work_;
};

TEST_P(OutOfMemory, EveryFailedAllocationEndsWithTheNoteNeverAnAbort) {
  const auto [normal, allocations] = run("ZAMBRO_FAIL_ALLOCATION", 0);
  ASSERT_EQ(normal.signal_number, 0);
  ASSERT_GT(allocations, 0);
  for (const char* fail : {"ZAMBRO_FAIL_ALLOCATION", "ZAMBRO_FAIL_ALLOCATIONS_FROM"}) {
    // One more than the run makes: a failure that never comes changes nothing.
    for (long n = 1; n <= allocations + 1; ++n) {
      SCOPED_TRACE(std::string(fail) + "=" + std::to_string(n));
      const auto [result, made] = run(fail, n);
      ASSERT_EQ(result.signal_number, 0) << result.err;
      ASSERT_NE(result.exit_status, 134) << result.err;
      const bool told = result.exit_status == 2 && result.err.ends_with(kOutOfMemoryNote);
      // A failure the program gets round (a buffer it can do without) leaves the run as it is.
      const bool as_normal = result.exit_status == normal.exit_status && result.out == normal.out &&
                             result.err == normal.err;
      ASSERT_TRUE(told || as_normal) << "status " << result.exit_status << "\n" << result.err;
      if (made >= 0 && made < n) {
        EXPECT_TRUE(as_normal) << "the failure never came";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OutOfMemory,
    testing::Values(OutOfMemoryCase{"Plain", {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"}, ""},
                    OutOfMemoryCase{"Check", {"--check", "LOCAL.DAT", "HOST.DAT", "RNET.CFG"}, ""},
                    OutOfMemoryCase{"Json", {"--json", "LOCAL.DAT", "HOST.DAT", "RNET.CFG"}, ""},
                    OutOfMemoryCase{"JsonOfAMissingFile",
                                    {"--json", "MISSING.DAT", "HOST.DAT", "RNET.CFG"},
                                    ""},
                    // A refused line is told on standard error as the script types on.
                    OutOfMemoryCase{"CheckOfTypedPaths",
                                    {"--check"},
                                    "LOCAL,DAT\nLOCAL.DAT\nHOST.DAT\nRNET.CFG\n"}),
    [](const testing::TestParamInfo<OutOfMemoryCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace zambro::e2e
