// The check judges the pairings from fresh readings of the configuration file; the rules on the
// CONVERT lines as a reference reads them from the file (testing/reference/convert_lines.h,
// check_pairings) are the straightforward reference. On random configurations both must give the
// same findings in the same order, word for word.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/check/pairing_check.h"
#include "app/run/compare_report.h"
#include "app/run/control_file_reader.h"
#include "app/run/convert_line.h"
#include "testing/control_file_builder.h"
#include "testing/reference/collected_check.h"
#include "testing/reference/collected_check_text.h"
#include "testing/reference/convert_lines.h"
#include "testing/report_fixture.h"

namespace zambro {
namespace {

// Numbers from a small range, so that lines repeat numbers, miss the lists and pair the first
// conferences; forms that are well formed, malformed, near misses and no CONVERT line at all.
std::string random_configuration(std::mt19937& random, std::vector<std::string>& lines) {
  const int numbers[] = {0, 1, 2, 3, 7, 101, 102, 103, 104, 1};
  auto number = [&] { return std::to_string(numbers[random() % std::size(numbers)]); };
  std::string config;
  const auto count = random() % 40;
  for (unsigned i = 0; i < count; ++i) {
    std::string line;
    switch (random() % 8) {
      case 0:
        line = "; a comment";
        break;
      case 1:
        line = "CONVERT " + number() + "," + number();  // malformed: no "="
        break;
      case 2:
        line = "CONVERT=+" + number() + "," + number();  // malformed, read as a pair
        break;
      case 3:
        line = "convert=" + number() + "," + number();  // a near miss
        break;
      case 4:
        line = "CONVERT = " + number() + " , " + number() + " ; note";
        break;
      default:
        line = "CONVERT=" + number() + "," + number();
        break;
    }
    lines.push_back(line);
    config += line + "\r\n";
  }
  return config;
}

std::vector<std::string> lines_of(const CheckFindings& findings, const RunRecord& record) {
  std::vector<std::string> lines;
  for (const Finding& finding : findings.all()) {
    lines.push_back(finding_line(finding, findings, record));
  }
  return lines;
}

// The kinds that only the readings of the files find, which the reference cannot.
bool is_reading_kind(FindingKind kind) {
  return kind == FindingKind::kMalformed || kind == FindingKind::kNearMiss ||
         kind == FindingKind::kNoConvertLines;
}

TEST(RereadPairings, AgreeWithTheRulesOnKeptLines) {
  const std::string local =
      ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat"}, {"3", "Fishing"}}).bytes();
  const std::string host = ControlFileBuilder({{"0", "Main"},
                                               {"101", "SYSOPS"},
                                               {"102", "chat"},
                                               {"103", "Fishing & Boats"},
                                               {"104", "Weather"}})
                               .bytes();
  std::mt19937 random(14);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> config_lines;
    ReportFixture run;
    run.files.add_file("L.DAT", local);
    run.files.add_file("H.DAT", host);
    run.files.add_file("C.CFG", random_configuration(random, config_lines));
    RunRecord& record = run.record;
    record.current_directory = run.files.current_directory();
    for (auto [name, path, list] : {std::tuple{"L.DAT", &record.local_path, &record.local},
                                    std::tuple{"H.DAT", &record.host_path, &record.host}}) {
      path->name = PathName::typed(name);
      list->count_text = read_conference_count(run.channels, path->name);
      path->opened = load_conference_list(run.channels, path->name, list->count_text, *list);
    }
    record.config_path.name = PathName::typed("C.CFG");
    compare_and_report(run.screen, run.channels, record);
    run.channels.close(kReportChannel);

    const CheckFindings checked = check_run(record, run.files);
    std::vector<NumberedPairing> convert_lines = convert_lines_of(run.files, "C.CFG");
    EXPECT_EQ(checked.lines_checked, static_cast<long>(convert_lines.size()));
    std::vector<std::string> judged;
    for (const Finding& finding : checked.all()) {
      if (!is_reading_kind(finding.kind)) judged.push_back(finding_line(finding, checked, record));
    }
    // The reference judges the kept lines that are well formed, as a person writes them.
    std::erase_if(convert_lines, [&](const NumberedPairing& line) {
      const std::string& text = config_lines[static_cast<std::size_t>(line.line_number - 1)];
      return !parse_convert_line(text).well_formed();
    });
    const CheckFindings reference = check_pairings(record, convert_lines);
    EXPECT_EQ(judged, lines_of(reference, record));
  }
}

}  // namespace
}  // namespace zambro
