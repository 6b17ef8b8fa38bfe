#include "app/check/streamed_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/check/file_changed.h"
#include "app/output/check_text.h"
#include "app/run/compare_report.h"
#include "app/run/control_file_reader.h"
#include "testing/completed_run.h"
#include "testing/configuration_builder.h"
#include "testing/control_file_builder.h"
#include "testing/fault_testing.h"
#include "testing/report_fixture.h"

namespace zambro {
namespace {

// A complete run on L.DAT, H.DAT and C.CFG in memory, checked as the program checks it.
class CheckedRun {
 public:
  CheckedRun(const std::string& local, const std::string& host, const std::string& config)
      : run_({local, host, config}) {}

  MemoryFileSystem& files() { return run_.files(); }
  HandedFindings check() { return run_.check(); }
  // Every line of the check but the summary and the unpaired notes.
  std::vector<std::string> lines() {
    std::vector<std::string> lines = run_.check_lines();
    lines.pop_back();
    std::erase_if(lines, [](const std::string& line) {
      return line.ends_with(" is paired by no CONVERT line");
    });
    return lines;
  }

 private:
  CompletedRun run_;
};

const std::string kLocal = ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat"}})
                               .without_closing_lines()
                               .bytes();
const std::string kHost =
    ControlFileBuilder({{"0", "Main"}, {"101", "SYSOPS"}, {"102", "chat"}}).bytes();

struct FileRuleCase {
  std::string name;
  std::string local;
  std::string host;
  std::string config;
  std::vector<std::string> findings;  // every line but the summary and the unpaired notes
  friend void PrintTo(const FileRuleCase& c, std::ostream* os) { *os << c.name; }
};

class FileRule : public testing::TestWithParam<FileRuleCase> {};

TEST_P(FileRule, FindsWhatTheFilesHold) {
  const FileRuleCase& c = GetParam();
  CheckedRun run(c.local, c.host, c.config);
  EXPECT_EQ(run.lines(), c.findings);
}

std::string lower_case_lines(int count) {
  std::string config;
  for (int i = 0; i < count; ++i) config += "convert=1,101\r\n";
  return config;
}

// The findings of lower_case_lines: the file's finding, then one on each line.
std::vector<std::string> lower_case_findings(const std::string& no_convert_lines, int count) {
  std::vector<std::string> findings = {no_convert_lines};
  for (int i = 1; i <= count; ++i) {
    findings.push_back("C.CFG:" + std::to_string(i) +
                       ": convert=1,101: CONVERT in another case, so compare.rpt leaves the line "
                       "out");
  }
  return findings;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileRule,
    testing::Values(
        FileRuleCase{"RightFilesHaveNone", kLocal, kHost, "CONVERT=1,101\r\nCONVERT=2,102\r\n", {}},
        FileRuleCase{
            "EmptyConfigurationHasNoConvertLines", kLocal, kHost, "", {"C.CFG: no CONVERT lines"}},
        // A file without CONVERT lines names its near misses, and each is a finding too.
        FileRuleCase{"NearMissesAreNamed",
                     kLocal,
                     kHost,
                     "NODE=1\r\nconvert=1,101\r\n\t CONVERT=2,102\r\n",
                     {"C.CFG: no CONVERT lines (lines 2, 3 start with \"convert\" in another case "
                      "or after blanks)",
                      "C.CFG:2: convert=1,101: CONVERT in another case, so compare.rpt leaves "
                      "the line out",
                      // The check's lines show a tab as its glyph, as they show any control
                      // character.
                      "C.CFG:3: \u25cb CONVERT=2,102: CONVERT after blanks, so compare.rpt leaves "
                      "the line out"}},
        FileRuleCase{"OneNearMiss",
                     kLocal,
                     kHost,
                     "  CONVERT=2,102\r\n",
                     {"C.CFG: no CONVERT lines (line 1 starts with \"convert\" in another case or "
                      "after blanks)",
                      "C.CFG:1:   CONVERT=2,102: CONVERT after blanks, so compare.rpt leaves the "
                      "line out"}},
        FileRuleCase{"TenNearMissesAreNamedAndTheRestCounted", kLocal, kHost, lower_case_lines(12),
                     lower_case_findings(
                         "C.CFG: no CONVERT lines (lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more "
                         "start with \"convert\" in another case or after blanks)",
                         12)},
        // Beside CONVERT lines, too, a near miss is a problem of its own and pairs nothing: local
        // 2 is paired once. What is off is told, and a long line quoted in part.
        FileRuleCase{"NearMissesBesideConvertLines",
                     kLocal,
                     kHost,
                     "CONVERT=1,101\r\n  Convert = 2,102 ; old\r\nconvert\r\nCONVERT=2,102\r\n"
                     "\tconvert;" +
                         std::string(70, 'y') + "\r\n",
                     {"C.CFG:2:   Convert = 2,102 ; old: CONVERT in another case and after blanks, "
                      "so compare.rpt leaves the line out",
                      "C.CFG:3: convert: CONVERT in another case, so compare.rpt leaves the line "
                      "out",
                      "C.CFG:5: \u25cbconvert;" + std::string(51, 'y') +
                          "...: CONVERT in another case and after blanks, so compare.rpt leaves "
                          "the line out"}},
        // The malformed line is the only finding on it: its local 1 is not paired twice, and
        // its host 999 is not called unlisted.
        FileRuleCase{
            "MalformedLineHasNoOtherFinding",
            kLocal,
            kHost,
            "CONVERT=1,101\r\nCONVERT 1,999\r\nCONVERT=2,abc\r\nCONVERT=2,102\r\n",
            {R"(C.CFG:2: CONVERT 1,999: no "=" after CONVERT)",
             R"(C.CFG:3: CONVERT=2,abc: the host field "abc" is not a plain whole number)"}},
        FileRuleCase{"LongMalformedLineIsQuotedInPart",
                     kLocal,
                     kHost,
                     "CONVERT=1,101\r\nCONVERT=2," + std::string(70, '7') + "\r\nCONVERT=2,102\r\n",
                     {"C.CFG:2: CONVERT=2," + std::string(50, '7') + "...: the host field \"" +
                      std::string(20, '7') + "...\" is outside 0 to 65,535"}},
        FileRuleCase{"BadCount",
                     ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat"}})
                         .count("2.0")
                         .bytes(),
                     kHost,
                     "CONVERT=1,101\r\nCONVERT=2,102\r\n",
                     {R"(L.DAT:11: the count line "2.0" is not a whole number from 0 to 65,535)"}},
        FileRuleCase{"CountAboveThePairs",
                     kLocal,
                     ControlFileBuilder({{"0", "Main"}, {"101", "SYSOPS"}, {"102", "chat"}})
                         .count("6")
                         .closing_lines({"WELCOME", "NEWS", "GOODBYE", "BLT1", "BLT2", "BLT3",
                                         "BLT4", "BLT5"})
                         .bytes(),
                     "CONVERT=1,101\r\nCONVERT=2,102\r\n",
                     {"H.DAT:11: the count says 6 conferences follow the first; the file lists 2"}},
        // The report leaves 2 out; the check says why it is "not listed".
        FileRuleCase{"PairsAfterTheCount",
                     ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat"}})
                         .count("1")
                         .without_closing_lines()
                         .bytes(),
                     kHost,
                     "CONVERT=1,101\r\n",
                     {"L.DAT:11: the count says 1 conference follows the first; the file lists 2"}},
        FileRuleCase{
            "ListedTwiceAtTheLaterLine",
            kLocal,
            ControlFileBuilder({{"0", "Main"}, {"101", "SYSOPS"}, {" 101", "Chat"}}).bytes(),
            "CONVERT=1,101\r\n",
            {R"(C.CFG:1: local 1 "Sysops" paired with host 101 "Chat": names differ)",
             R"(H.DAT:16: host 101 "Chat" is listed again: line 14 lists it as "SYSOPS")"}},
        FileRuleCase{
            "FirstConferenceListedAgain",
            ControlFileBuilder({{"1", "General"}, {"2", "Chat"}, {"1", "Again"}}).bytes(),
            kHost,
            "CONVERT=2,102\r\n",
            {R"(L.DAT:16: local 1 "Again" is listed again: line 12 lists it as "General")"}},
        FileRuleCase{"ListsSwapped",
                     kLocal,
                     kHost,
                     "CONVERT=101,1\r\nCONVERT=102,2\r\nCONVERT=1,101\r\n",
                     {"L.DAT: the local and host lists look swapped: 2 of 3 pairings would be "
                      "right the other way round, 1 is right as given",
                      "C.CFG:1: local 101 paired with host 1: local and host not listed",
                      "C.CFG:2: local 102 paired with host 2: local and host not listed"}},
        FileRuleCase{"HalfRightSwappedIsNoSwap",
                     kLocal,
                     kHost,
                     "CONVERT=101,1\r\nCONVERT=5,105\r\n",
                     {"C.CFG:1: local 101 paired with host 1: local and host not listed",
                      "C.CFG:2: local 5 paired with host 105: local and host not listed"}}),
    [](const testing::TestParamInfo<FileRuleCase>& test) { return test.param.name; });

// The malformed lines pair nothing: the conferences only they name are unpaired.
TEST(StreamedCheck, MalformedLinesPairNothing) {
  CheckedRun run(kLocal, kHost, "CONVERT=1,101\r\nCONVERT=2.0,102\r\n");
  const FindingCounts counts = run.check().counts;
  EXPECT_EQ(counts.lines_checked, 2);
  EXPECT_EQ(counts.count(FindingKind::kMalformed), 1);
  EXPECT_EQ(counts.count(FindingKind::kUnpaired), 4);  // both main boards, 2 and 102
  EXPECT_EQ(counts.problems(), 1);
}

// A near miss pairs nothing either, names no conference, and makes the status a problem's; its
// words name the report as the run wrote it.
TEST(StreamedCheck, NearMissesPairNothingAndAreProblems) {
  RunFiles names;
  names.report = "out.rpt";
  CompletedRun run({kLocal, kHost, "CONVERT=1,101\r\nconvert=2,102\r\n"}, names);
  const HandedFindings handed = run.check();
  EXPECT_EQ(handed.counts.lines_checked, 1);
  EXPECT_EQ(handed.counts.count(FindingKind::kNearMiss), 1);
  EXPECT_EQ(handed.counts.count(FindingKind::kUnpaired), 4);  // both main boards, 2 and 102
  EXPECT_EQ(handed.counts.problems(), 1);
  EXPECT_EQ(check_exit_status(handed.counts), ExitStatus::kProblems);
  ASSERT_FALSE(handed.findings.empty());
  const Finding& near_miss = handed.findings.front().finding;
  EXPECT_EQ(kind_name(near_miss.kind), "near-miss");
  EXPECT_TRUE(near_miss.problem());
  EXPECT_EQ(near_miss.line, 2);
  EXPECT_TRUE(near_miss.named().empty());
  EXPECT_EQ(near_miss.lines_count, 0u);
  EXPECT_EQ(run.check_lines().front(),
            "C.CFG:2: convert=2,102: CONVERT in another case, so out.rpt leaves the line out");
}

TEST(StreamedCheck, FindingsOnTheFilesNameTheirLines) {
  CheckedRun run(kLocal,
                 ControlFileBuilder({{"0", "Main"}, {"101", "A"}, {"102", "B"}, {"101", "C"}})
                     .count("2")
                     .bytes(),
                 "convert=1,101\r\n CONVERT=2,102\r\n");
  const HandedFindings handed = run.check();
  const auto lines_of = [&](FindingKind kind) {
    for (const HandedFinding& f : handed.findings) {
      if (f.finding.kind == kind) {
        EXPECT_EQ(f.finding.lines_count, f.lines.size());
        return f.lines;
      }
    }
    return std::vector<long>{};
  };
  EXPECT_EQ(lines_of(FindingKind::kNoConvertLines), (std::vector<long>{1, 2}));
  EXPECT_EQ(lines_of(FindingKind::kListedTwice), (std::vector<long>{14, 18}));
  EXPECT_EQ(handed.counts.count(FindingKind::kCountMismatch), 1);  // 101 again, after the count
}

// The findings that explain others come first, in the order of their kinds whatever their files
// (lists-swapped, bad-count, count-mismatch, no-conversion-lines); the rest by file (the
// configuration, the local list, the host list), then by line, those on no line first in their
// file.
struct FindingOrderCase {
  std::string name;
  std::string local;
  std::string host;
  std::string config;
  std::vector<std::string_view> kinds;
  friend void PrintTo(const FindingOrderCase& c, std::ostream* os) { *os << c.name; }
};

class FindingOrder : public testing::TestWithParam<FindingOrderCase> {};

TEST_P(FindingOrder, PutsTheCausesFirst) {
  const FindingOrderCase& c = GetParam();
  CheckedRun run(c.local, c.host, c.config);
  std::vector<std::string_view> kinds;
  for (const HandedFinding& f : run.check().findings) kinds.push_back(kind_name(f.finding.kind));
  EXPECT_EQ(kinds, c.kinds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindingOrder,
    testing::Values(
        FindingOrderCase{
            "CountsOfBothLists",
            ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"1", "Again"}}).count("3").bytes(),
            ControlFileBuilder({{"0", "Main"}, {"101", "SYSOPS"}, {"102", "Chat"}})
                .count("2.0")
                .bytes(),
            "CONVERT=1,102\r\nCONVERT=1.5,101\r\n",
            {"bad-count", "count-mismatch", "names-differ", "malformed", "unpaired", "listed-twice",
             "unpaired", "unpaired"}},
        FindingOrderCase{"SwappedListsCountedShort",
                         kLocal,
                         ControlFileBuilder({{"0", "Main"}, {"101", "SYSOPS"}, {"102", "chat"}})
                             .count("3")
                             .bytes(),
                         "CONVERT=101,1\r\nCONVERT=102,2\r\n",
                         {"lists-swapped", "count-mismatch", "not-listed", "not-listed", "unpaired",
                          "unpaired", "unpaired", "unpaired", "unpaired", "unpaired"}},
        FindingOrderCase{"NoConvertLinesAfterABadCount",
                         ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}}).count("x").bytes(),
                         kHost,
                         "convert=1,101\r\n",
                         {"bad-count", "no-conversion-lines", "near-miss", "unpaired", "unpaired",
                          "unpaired", "unpaired"}}),
    [](const testing::TestParamInfo<FindingOrderCase>& test) { return test.param.name; });

// A file that no longer holds what the run read is the check's fault, at the first line found
// changed, whether or not the change moves a value the run took from it; so is one that is gone.
TEST(StreamedCheck, AChangedOrVanishedFileIsAFault) {
  const std::string config = "; pairs\r\nCONVERT=1, 101\r\nCONVERT=2,102\r\n";
  // A list shorter than its count, which the run read to its end.
  const std::string short_host = ControlFileBuilder({{"0", "Main"}, {"101", "SYSOPS"}})
                                     .count("2")
                                     .without_closing_lines()
                                     .bytes();
  struct ChangeCase {
    const char* what;
    std::string host;  // as the run read it
    std::string file;
    std::string now;  // "" : the file cannot be opened
    long line;
  };
  const ChangeCase cases[] = {
      {"a comment", kHost, "C.CFG", "; Pairs\r\nCONVERT=1, 101\r\nCONVERT=2,102\r\n", 1},
      {"line 1 gone", kHost, "C.CFG", "CONVERT=1, 101\r\nCONVERT=2,102\r\n", 1},
      {"the same values written otherwise", kHost, "C.CFG",
       "; pairs\r\nCONVERT=1,+101\r\nCONVERT=2,102\r\n", 2},
      {"a pairing changed", kHost, "C.CFG", "; pairs\r\nCONVERT=1, 101\r\nCONVERT=2,101\r\n", 3},
      {"a pairing added", kHost, "C.CFG", config + "CONVERT=3,3\r\n", 4},
      {"an empty line added", kHost, "C.CFG", config + "\r\n", 4},
      {"a pairing gone", kHost, "C.CFG", "; pairs\r\nCONVERT=1, 101\r\n", 3},
      {"the BBS's name", kHost, "L.DAT",
       ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat"}})
           .bbs_name("Another BBS")
           .without_closing_lines()
           .bytes(),
       1},
      {"another count", kHost, "L.DAT",
       ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}}).bytes(), 11},
      {"a conference name", kHost, "L.DAT",
       ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat "}})
           .without_closing_lines()
           .bytes(),
       17},
      {"another number", kHost, "H.DAT",
       ControlFileBuilder({{"0", "Main"}, {"101", "SYSOPS"}, {"103", "chat"}}).bytes(), 16},
      {"a line after the end the run met", short_host, "H.DAT", short_host + "102\r\n", 16},
      {"gone", kHost, "H.DAT", "", 0},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    CheckedRun run(kLocal, c.host, config);
    if (c.now.empty()) {
      run.files().fail_open(c.file, "No such file or directory");
    } else {
      run.files().add_file(c.file, c.now);
    }
    const auto fault = fault_raised_by([&] { run.check(); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->file(), c.file);
    EXPECT_EQ(fault->line(), c.line);
  }
}

// The run reads lines as the line reader gives them and a list only as far as its count: another
// line end, a NUL, what follows a Ctrl-Z and a list's lines past the count are never read, so a
// change there is none, and the check judges the file as it stands.
// The digest covers the lines the run's loading of a list read, not the count line it went by,
// which its first, shorter reading read: a list edited between the two is changed at line 11
// for the check, though every line the check reads is one the loading read.
TEST(StreamedCheck, AListEditedBetweenTheRunsTwoReadingsIsAFaultAtItsCount) {
  const auto local_counting = [](const char* count) {
    return ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat"}}).count(count).bytes();
  };
  const auto check_fault = [&](const std::string& local_when_counted) {
    ReportFixture run;
    run.files.add_file("L.DAT", local_when_counted);
    run.files.add_file("H.DAT", kHost);
    run.files.add_file("C.CFG", "CONVERT=1,101\\r\\n");
    RunRecord& record = run.record;
    record.local_path.name = PathName::typed("L.DAT");
    record.local.count_text = read_conference_count(run.channels, record.local_path.name);
    run.files.add_file("L.DAT", local_counting("2"));
    record.local_path.opened = load_conference_list(run.channels, record.local_path.name,
                                                    record.local.count_text, record.local);
    record.host_path.name = PathName::typed("H.DAT");
    record.host.count_text = read_conference_count(run.channels, record.host_path.name);
    record.host_path.opened = load_conference_list(run.channels, record.host_path.name,
                                                   record.host.count_text, record.host);
    record.config_path.name = PathName::typed("C.CFG");
    compare_and_report(run.screen, run.channels, record);
    run.channels.close(kReportChannel);
    return fault_raised_by([&] { stream_check(record, run.files, [](const StreamedFinding&) {}); });
  };
  const auto fault = check_fault(local_counting("1"));
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->message(), kFileChangedText);
  EXPECT_EQ(fault->file(), "L.DAT");
  EXPECT_EQ(fault->line(), 11);
  // Unedited, the same lists are no change.
  EXPECT_FALSE(check_fault(local_counting("2")));
}

TEST(StreamedCheck, WhatTheRunNeverReadIsNoChange) {
  const std::string config = "; pairs\r\nCONVERT=1, 101\r\nCONVERT=2,102\r\n";
  struct SameCase {
    const char* what;
    std::string file;
    std::string now;
  };
  const SameCase cases[] = {
      {"other line ends", "C.CFG", "; pairs\nCONVERT=1, 101\rCONVERT=2,102"},
      {"a NUL", "C.CFG",
       "; pairs\r\nCONVERT=1, 1" + std::string(1, '\0') + "01\r\nCONVERT=2,102\r\n"},
      {"bytes after a Ctrl-Z", "C.CFG",
       config + "\x1a"
                "CONVERT=3,103\r\n"},
      {"lines past the count", "H.DAT",
       ControlFileBuilder({{"0", "Main"}, {"101", "SYSOPS"}, {"102", "chat"}})
           .closing_lines({"HELLO", "NEWS"})
           .bytes()},
  };
  const std::vector<std::string> unchanged = CheckedRun(kLocal, kHost, config).lines();
  for (const SameCase& c : cases) {
    SCOPED_TRACE(c.what);
    CheckedRun run(kLocal, kHost, config);
    run.files().add_file(c.file, c.now);
    EXPECT_EQ(run.lines(), unchanged);
  }
}

}  // namespace
}  // namespace zambro
