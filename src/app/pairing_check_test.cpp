/*
 * Checks check_pairings by building run records in memory and comparing the report lines, tallies
 * and exit statuses with exact expected values. A test takes a record from record_of or
 * example_record, adds conversions with add_pairing_line, and then runs the check through
 * report_lines, which gathers the lines in the order they are emitted. The parameterized cases
 * look only at findings on the configuration file; most of the single tests after them compare
 * whole reports or tallies.
 */
#include "app/pairing_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/finding_text.h"

namespace zambro {
namespace {

// A conference to store: number is the table key, while number_line is the text findings quote, so
// key 7 with "  007" is reported as "local 007".
struct Listed {
  ConferenceNumber number;
  std::string number_line;
  std::string name;
};

// A record of a complete run that kept its lines: the paths as typed, the entries as read.
RunRecord record_of(const std::vector<Listed>& local, const std::vector<Listed>& host) {
  RunRecord record;
  // The three names begin the report lines, so the expected texts below depend on them.
  record.local_path.name = PathName::typed("LOCAL.DAT");
  record.host_path.name = PathName::typed("HOST.DAT");
  record.config_path.name = PathName::typed("rnet.cfg");
  // Quoted in findings such as "paired by 3 CONVERT lines".
  record.pairing_word = "CONVERT";
  record.keeps_pairing_lines = true;
  for (const Listed& c : local) record.local.table.store(c.number, {c.number_line, c.name});
  for (const Listed& c : host) record.host.table.store(c.number, {c.number_line, c.name});
  return record;
}

// Local n is meant to be compared with host n + 100: 1, 2 and 4 differ only in case or outer
// blanks, 3 and 8 have one name beginning the other, 5 and 9 have different names. Hosts 106 and
// 107 are left out, so cases that use local 6 or 7 pair them with another host. Changing an entry
// here shifts the expected findings and the note count in TalliesEachKindOnce.
RunRecord example_record() {
  return record_of({{1, "1", "SYSOPS"},
                    {2, "2", "General"},
                    {3, "3", "Fishing"},
                    {4, "4", "  Ham Radio "},
                    {5, "5", "For Sale"},
                    {6, "6", ""},
                    {7, "  007", "Seven"},
                    {8, "8", "Programming Talk"},
                    {9, "9", "H\xe9lp"}},
                   {{101, "101", "Sysops"},
                    {102, "102", "general  "},
                    {103, "103", "Fishing & Boats"},
                    {104, "104", "ham radio"},
                    {105, "105", "Buy & Sell"},
                    {108, "108", "PROGRAMMING"},
                    {109, "109", "H\x82lp"}});
}

// Must equal the config_path name set in record_of: with another name the filter below would keep
// nothing, and a case that expects no findings would pass without testing anything.
constexpr std::string_view kConfig = "rnet.cfg";

// A conversion with the line number it is said to stand on; numbers may leave gaps, and either
// side of the pair may be std::nullopt.
struct Told {
  long line_number;
  ConversionPair pair;
};

struct RuleCase {
  std::string name;
  std::vector<Told> conversions;
  std::vector<std::string> findings;  // the lines on the configuration file, in order
  // GoogleTest finds this by argument lookup and prints the case name instead of the bytes of the
  // struct.
  friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

// Copies each reported view into a string, so the lines can be compared after the check has
// returned. The tally is handed out only when a caller passes a place for it.
std::vector<std::string> report_lines(const RunRecord& record, CheckTally* tally = nullptr) {
  std::vector<std::string> lines;
  const CheckTally counted =
      check_pairings(record, [&](std::string_view line) { lines.emplace_back(line); });
  if (tally) *tally = counted;
  return lines;
}

class PairingRule : public testing::TestWithParam<RuleCase> {};

TEST_P(PairingRule, FindsWhatIsWrongOnTheLines) {
  RunRecord record = example_record();
  for (const Told& told : GetParam().conversions)
    record.add_pairing_line(told.line_number, told.pair);
  std::vector<std::string> on_config;
  // Drops the summary and the notes on unpaired conferences, which begin with "zambro:",
  // "LOCAL.DAT:" or "HOST.DAT:"; example_record leaves so many conferences unpaired that each case
  // would have to list them otherwise.
  for (const std::string& line : report_lines(record)) {
    if (line.starts_with(std::string(kConfig) + ":")) on_config.push_back(line);
  }
  EXPECT_EQ(on_config, GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairingRule,
    testing::Values(
        RuleCase{"SameNamesInOtherCaseOrBlanks", {{3, {1, 101}}, {4, {2, 102}}, {5, {4, 104}}}, {}},
        RuleCase{
            "NamesDiffer",
            {{7, {5, 105}}},
            {R"(rnet.cfg:7: local 5 "For Sale" paired with host 105 "Buy & Sell": names differ)"}},
        RuleCase{
            "LettersAbove7FhMatchOnlyExactly",
            {{2, {9, 109}}},
            {"rnet.cfg:2: local 9 \"H\xe9lp\" paired with host 109 \"H\x82lp\": names differ"}},
        RuleCase{
            "NumberAsItsListWritesIt",
            {{2, {7, 105}}},
            {R"(rnet.cfg:2: local 007 "Seven" paired with host 105 "Buy & Sell": names differ)"}},
        RuleCase{"LocalNameCutShortIsANote",
                 {{12, {3, 103}}},
                 {R"(rnet.cfg:12: note: local 3 "Fishing" paired with host 103 "Fishing & Boats": )"
                  "local name cut short"}},
        RuleCase{
            "HostNameCutShortIsANote",
            {{1, {8, 108}}},
            {R"(rnet.cfg:1: note: local 8 "Programming Talk" paired with host 108 "PROGRAMMING": )"
             "host name cut short"}},
        RuleCase{"EmptyNameIsNoCutName",
                 {{1, {6, 102}}},
                 {R"(rnet.cfg:1: local 6 "" paired with host 102 "general": names differ)"}},
        RuleCase{"LocalNotListed",
                 {{4, {12, 101}}},
                 {R"(rnet.cfg:4: local 12 paired with host 101 "Sysops": local not listed)"}},
        RuleCase{"HostNotListed",
                 {{4, {1, 999}}},
                 {R"(rnet.cfg:4: local 1 "SYSOPS" paired with host 999: host not listed)"}},
        RuleCase{"NeitherListed",
                 {{18, {12, 112}}},
                 {"rnet.cfg:18: local 12 paired with host 112: local and host not listed"}},
        RuleCase{
            "NoHostField",
            {{9, {1, std::nullopt}}},
            {R"(rnet.cfg:9: local 1 "SYSOPS" paired with no host conference: host not listed)"}},
        RuleCase{
            "NoLocalNumber",
            {{9, {std::nullopt, 101}}},
            {R"(rnet.cfg:9: no local conference paired with host 101 "Sysops": local not listed)"}},
        RuleCase{
            "LocalPairedThriceNamedOnceOnItsFirstLine",
            {{4, {2, 102}}, {6, {2, 999}}, {8, {2, std::nullopt}}},
            {R"(rnet.cfg:4: local 2 "General" paired by 3 CONVERT lines: 4, 6, 8)",
             R"(rnet.cfg:6: local 2 "General" paired with host 999: host not listed)",
             R"(rnet.cfg:8: local 2 "General" paired with no host conference: host not listed)"}},
        RuleCase{"HostPairedTwice",
                 {{2, {1, 101}}, {5, {12, 101}}},
                 {R"(rnet.cfg:2: host 101 "Sysops" paired by 2 CONVERT lines: 2, 5)",
                  R"(rnet.cfg:5: local 12 paired with host 101 "Sysops": local not listed)"}},
        RuleCase{"LineRepeatedPairsBothSidesTwice",
                 {{4, {2, 102}}, {6, {1, 101}}, {9, {2, 102}}},
                 {R"(rnet.cfg:4: local 2 "General" paired by 2 CONVERT lines: 4, 9)",
                  R"(rnet.cfg:4: host 102 "general" paired by 2 CONVERT lines: 4, 9)"}},
        RuleCase{"UnlistedNumberPairedTwice",
                 {{1, {12, 112}}, {2, {13, 112}}},
                 {"rnet.cfg:1: local 12 paired with host 112: local and host not listed",
                  "rnet.cfg:1: host 112 paired by 2 CONVERT lines: 1, 2",
                  "rnet.cfg:2: local 13 paired with host 112: local and host not listed"}}),
    [](const testing::TestParamInfo<RuleCase>& test) { return test.param.name; });

TEST(PairingCheck, UnpairedConferencesAreNotesAfterTheLinesThenTheSummary) {
  RunRecord record = record_of({{1, "1", "SYSOPS"}, {10, "10", "Local News"}, {2, "2", "General"}},
                               {{110, "110", "Weather"}, {101, "101", "Sysops"}});
  record.add_pairing_line(3, {1, 101});
  // Host 999 is not listed, yet local 2 still counts as paired: it gets a problem here and no note
  // as unpaired.
  record.add_pairing_line(5, {2, 999});
  CheckTally tally;
  EXPECT_EQ(report_lines(record, &tally),
            (std::vector<std::string>{
                R"(rnet.cfg:5: local 2 "General" paired with host 999: host not listed)",
                R"(LOCAL.DAT: note: local 10 "Local News" is paired by no CONVERT line)",
                R"(HOST.DAT: note: host 110 "Weather" is paired by no CONVERT line)",
                "zambro: 2 conversion lines checked: 1 problem (1 not listed, 0 names differ, 0 "
                "paired twice), 2 notes"}));
  EXPECT_EQ(tally.problems(), 1);
  EXPECT_EQ(tally.notes, 2);
}

TEST(PairingCheck, TalliesEachKindOnce) {
  RunRecord record = example_record();
  record.add_pairing_line(1, {5, 105});   // names differ
  record.add_pairing_line(2, {3, 103});   // cut short: a note
  record.add_pairing_line(3, {12, 101});  // local not listed; host 101 paired twice
  record.add_pairing_line(4, {1, 101});
  CheckTally tally;
  report_lines(record, &tally);
  EXPECT_EQ(tally.lines_checked, 4);
  EXPECT_EQ(tally.not_listed, 1);
  EXPECT_EQ(tally.names_differ, 1);
  EXPECT_EQ(tally.paired_twice, 1);
  EXPECT_EQ(tally.problems(), 3);
  // The cut name and the unpaired 2, 4, 6, 7, 8, 9 and 102, 104, 108, 109.
  EXPECT_EQ(tally.notes, 11);
  EXPECT_EQ(check_exit_status(tally), ExitStatus::kProblems);
}

TEST(PairingCheck, TheRecordNamesTheLinesAndTheFiles) {
  RunRecord record = record_of({{1, "1", "SYSOPS"}, {2, "2", "General"}}, {{101, "101", "Sysops"}});
  // Replaces the defaults of record_of before the check runs; the report must show the path as
  // typed, with its case and backslashes.
  record.local_path.name = PathName::typed("c:\\bbs\\control.dat");
  record.config_path.name = PathName::typed("map.txt");
  record.pairing_word = "MAP";
  record.add_pairing_line(7, {1, 101});
  // The repeated line pairs local 1 and host 101 twice, which makes two problems out of two lines.
  record.add_pairing_line(9, {1, 101});
  CheckTally tally;
  EXPECT_EQ(report_lines(record, &tally),
            (std::vector<std::string>{
                R"(map.txt:7: local 1 "SYSOPS" paired by 2 MAP lines: 7, 9)",
                R"(map.txt:7: host 101 "Sysops" paired by 2 MAP lines: 7, 9)",
                R"(c:\bbs\control.dat: note: local 2 "General" is paired by no MAP line)",
                "zambro: 2 conversion lines checked: 2 problems (0 not listed, 0 names differ, 2 "
                "paired twice), 1 note"}));
  EXPECT_EQ(check_exit_status(tally), ExitStatus::kProblems);
}

TEST(PairingCheck, OnlyNotesLeaveTheRunComplete) {
  RunRecord record =
      record_of({{3, "3", "Fishing"}, {4, "4", "Ham"}}, {{103, "103", "Fishing & Boats"}});
  // One note comes from the cut name and one from unpaired local 4; neither changes the exit
  // status.
  record.add_pairing_line(1, {3, 103});
  CheckTally tally;
  report_lines(record, &tally);
  EXPECT_EQ(tally.problems(), 0);
  EXPECT_EQ(tally.notes, 2);
  EXPECT_EQ(check_exit_status(tally), ExitStatus::kComplete);
}

// The summary is still written when no line was checked, and a count of 0 takes the plural.
TEST(PairingCheck, NoConversionLinesLeaveEveryConferenceUnpaired) {
  const RunRecord record = record_of({{1, "1", "SYSOPS"}}, {{101, "101", "Sysops"}});
  EXPECT_EQ(report_lines(record),
            (std::vector<std::string>{
                R"(LOCAL.DAT: note: local 1 "SYSOPS" is paired by no CONVERT line)",
                R"(HOST.DAT: note: host 101 "Sysops" is paired by no CONVERT line)",
                "zambro: 0 conversion lines checked: 0 problems (0 not listed, 0 names differ, 0 "
                "paired twice), 2 notes"}));
}

struct SummaryCase {
  CheckTally tally;
  std::string line;
};

TEST(PairingCheck, SummaryLineCountsInWords) {
  // Each tally gives the lines checked, the three problem counts and the notes; the problem total
  // is the sum of the middle three, as 1 + 1 + 1 = 3. Only "line", "problem" and "note" follow
  // their count, while "1 names differ" keeps its wording.
  const SummaryCase cases[] = {
      {{1, 0, 0, 0, 1},
       "zambro: 1 conversion line checked: 0 problems (0 not listed, 0 names differ, 0 paired "
       "twice), 1 note"},
      {{10, 1, 1, 1, 4},
       "zambro: 10 conversion lines checked: 3 problems (1 not listed, 1 names differ, 1 paired "
       "twice), 4 notes"},
      {{5, 0, 1, 0, 0},
       "zambro: 5 conversion lines checked: 1 problem (0 not listed, 1 names differ, 0 paired "
       "twice), 0 notes"},
  };
  for (const SummaryCase& c : cases) EXPECT_EQ(summary_line(c.tally), c.line);
}

}  // namespace
}  // namespace zambro
