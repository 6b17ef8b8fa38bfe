#include "app/streamed_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "app/check_text.h"
#include "app/compare_report.h"
#include "app/control_file_reader.h"
#include "app/pairing_check.h"
#include "app/run_check.h"
#include "testing/control_file_builder.h"
#include "testing/report_fixture.h"

namespace zambro {
namespace {

// A complete run on L.DAT, H.DAT and C.CFG in memory, keeping no pairing lines, as the program's
// own run keeps none.
class CompleteRun {
 public:
  CompleteRun(const std::string& local, const std::string& host, const std::string& config) {
    fixture_.files.add_file("L.DAT", local);
    fixture_.files.add_file("H.DAT", host);
    fixture_.files.add_file("C.CFG", config);
    RunRecord& record = fixture_.record;
    record.current_directory = fixture_.files.current_directory();
    record.pairing_word = "CONVERT";
    load("L.DAT", record.local_path, record.local);
    load("H.DAT", record.host_path, record.host);
    record.config_path.name = PathName::typed("C.CFG");
    compare_and_report(fixture_.screen, fixture_.channels, kConvertLines, record);
    fixture_.channels.close(kReportChannel);
  }

  CheckFindings collect() { return check_run(fixture_.record, fixture_.files); }

  // The check's output as the collected findings write it: every line, then the summary.
  std::string written(const CheckFindings& findings) const {
    std::string text;
    write_check_text(findings, fixture_.record, [&](std::string_view line) {
      text.append(line).append("\n");
    });
    return text + status_line(check_exit_status(findings));
  }

  // The same as the streamed check writes it.
  std::string streamed(std::size_t budget) {
    std::string text;
    const FindingCounts counts = stream_check(
        fixture_.record, fixture_.files,
        [&](const StreamedFinding& finding) {
          write_finding_line(finding, fixture_.record,
                             [&](std::string_view piece) { text.append(piece); });
        },
        budget);
    text.append(summary_line(counts)).append("\n");
    return text + status_line(check_exit_status(counts));
  }

 private:
  static std::string status_line(ExitStatus status) {
    return "status " + std::to_string(static_cast<int>(status));
  }

  void load(const std::string& name, InputPath& path, ConferenceList& list) {
    path.name = PathName::typed(name);
    list.count_text = read_conference_count(fixture_.channels, path.name);
    path.opened = load_conference_list(fixture_.channels, path.name, list.count_text, list);
  }

  ReportFixture fixture_;
};

// Random lists and configurations that, over a few hundred seeds, give every kind of finding:
// names alike, cut short and differing, numbers listed twice, counts wrong or no number,
// conferences paired by many lines, malformed lines and near misses, lists the wrong way round
// and configurations with no pairing line.
class RandomInputs {
 public:
  // Swapped inputs name a local and a host conference alike when their numbers end alike, and
  // pair each host number with the local one on the wrong side.
  RandomInputs(unsigned seed, bool swapped) : random_(seed), swapped_(swapped) {}

  std::string list(int first_number) {
    ControlFileBuilder builder;
    const int first = first_number + pick(4);
    builder.conference(std::to_string(first), name(first));
    const int conferences = pick(8);
    for (int i = 0; i < conferences; ++i) {
      const int number = first_number + pick(12);
      const std::string line = std::to_string(number);
      builder.conference(chance(8) ? " " + line + " " : line, name(number));
    }
    // A count one more than the conferences takes the closing lines for a conference.
    if (chance(6)) {
      builder.count(chance(3) ? "x" : std::to_string(std::max(0, conferences - 2 + pick(4))));
    }
    return builder.bytes();
  }

  // Lines that pair local numbers from 0 with host numbers from 100.
  std::string configuration() {
    std::string text;
    const bool pairs_nothing = chance(12);
    const int lines = pick(40);
    for (int i = 0; i < lines; ++i) text += line(pairs_nothing) + "\r\n";
    return text;
  }

 private:
  std::string line(bool pairs_nothing) {
    int local_number = pick(14);
    int host_number = 100 + pick(14);
    if (swapped_) {
      local_number = host_number;
      host_number = chance(4) ? pick(14) : local_number - 100;
    }
    const std::string local = std::to_string(local_number);
    const std::string host = std::to_string(host_number);
    switch (pairs_nothing ? pick(2) : pick(12)) {
      case 0:
        return "convert=" + local + "," + host;
      case 1:
        return "; a comment";
      case 2:
        return "  CONVERT=" + local + "," + host;
      case 3:
        return "CONVERT " + local + "," + host;
      case 4:
        return "CONVERT=1.5," + host;
      case 5:
        return "CONVERT=" + local;
      default:
        return "CONVERT=" + local + "," + host + (chance(3) ? " ; note" : "");
    }
  }

  std::string name(int number) {
    static const std::array<std::string, 8> kNames = {
        "General",       "GENERAL", "Chat", "Local Weather", "Local Weather Reports",
        "Buy & Sell \x82", "Sysops",  "Fishing & Boats"};
    const int names = static_cast<int>(kNames.size());
    return kNames[static_cast<std::size_t>(swapped_ ? number % 100 % names : pick(names))];
  }

  int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  bool chance(int one_in) { return pick(one_in) == 0; }

  std::mt19937 random_;
  bool swapped_;
};

// The streamed check hands over the findings in the order the collected ones are sorted into,
// with the same lines, texts and counts, whatever its lists' budget: none at all (every
// paired-twice finding reads the file again), a little (a few lists gathered at a time) or
// plenty (one reading gathers them all).
TEST(StreamedCheck, WritesWhatTheCollectedFindingsWrite) {
  std::array<long, kFindingKinds> seen{};
  for (unsigned seed = 1; seed <= 300; ++seed) {
    RandomInputs inputs(seed, seed % 4 == 0);
    const std::string local = inputs.list(0);
    const std::string host = inputs.list(100);
    const std::string config = inputs.configuration();
    CompleteRun run(local, host, config);
    const CheckFindings findings = run.collect();
    for (const Finding& finding : findings.all()) ++seen[static_cast<std::size_t>(finding.kind)];
    const std::string expected = run.written(findings);
    for (const std::size_t budget : {std::size_t{0}, std::size_t{300}, kLineListBudget}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", budget " + std::to_string(budget));
      ASSERT_EQ(run.streamed(budget), expected) << "local:\n" << local << "\nconfiguration:\n"
                                                << config;
    }
  }
  // The inputs gave every kind of finding, so that the order of each was compared.
  for (std::size_t k = 0; k < kFindingKinds; ++k) {
    EXPECT_GT(seen[k], 0) << kind_name(static_cast<FindingKind>(k));
  }
}

}  // namespace
}  // namespace zambro
