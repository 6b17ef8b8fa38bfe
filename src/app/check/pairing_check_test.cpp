#include "app/check/pairing_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/output/check_text.h"

namespace zambro {
namespace {

struct Listed {
  ConferenceNumber number;
  std::string number_line;
  std::string name;
};

// A record of a complete run that kept its lines: the configuration typed in lower case and
// opened by its real name, the lists' first conference the usual main board unless a case says
// otherwise, the entries as read.
RunRecord record_of(const std::vector<Listed>& local, const std::vector<Listed>& host) {
  RunRecord record;
  record.current_directory = "/bbs";
  record.local_path = {PathName::typed("LOCAL.DAT"), "LOCAL.DAT"};
  record.host_path = {PathName::typed("host.dat"), "/bbs/HOST.DAT"};
  record.config_path = {PathName::typed("rnet.cfg"), "RNET.CFG"};
  record.pairing_word = "CONVERT";
  record.keeps_pairing_lines = true;
  record.local.first = {"0", "Main Board"};
  record.host.first = {"0", "Main Board"};
  for (const Listed& c : local) record.local.table.store(c.number, {c.number_line, c.name});
  for (const Listed& c : host) record.host.table.store(c.number, {c.number_line, c.name});
  return record;
}

RunRecord example_record() {
  return record_of({{1, "1", "SYSOPS"},
                    {2, "2", "General"},
                    {3, "3", "Fishing"},
                    {4, "4", "  Ham Radio "},
                    {5, "5", "For Sale"},
                    {6, "6", ""},
                    {7, "  007", "Seven"},
                    {8, "8", "Programming Talk"},
                    {9, "9", "H\xe9lp"},
                    {10, "10", "DOS"},
                    {11, "11", "Programming Talk"}},
                   {{101, "101", "Sysops"},
                    {102, "102", "general  "},
                    {103, "103", "Fishing & Boats"},
                    {104, "104", "ham radio"},
                    {105, "105", "Buy & Sell"},
                    {108, "108", "PROGRAMMING"},
                    {109, "109", "H\x82lp"},
                    {110, "110", "DOS Help"},
                    {111, "111", " Programmin "},
                    {112, "112", "  Programmi"}});
}

struct Told {
  long line_number;
  ConversionPair pair;
};

std::vector<std::string> check_lines(const RunRecord& record) {
  std::vector<std::string> lines;
  write_check_text(check_pairings(record), record,
                   [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// The lines on the configuration file: the findings of the pairing lines.
std::vector<std::string> config_lines(const RunRecord& record) {
  std::vector<std::string> lines;
  for (const std::string& line : check_lines(record)) {
    if (line.starts_with("RNET.CFG:")) lines.push_back(line);
  }
  return lines;
}

struct RuleCase {
  std::string name;
  std::vector<Told> conversions;
  std::vector<std::string> findings;  // the lines on the configuration file, in order
  friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

class PairingRule : public testing::TestWithParam<RuleCase> {};

TEST_P(PairingRule, FindsWhatIsWrongOnTheLines) {
  RunRecord record = example_record();
  for (const Told& told : GetParam().conversions)
    record.add_pairing_line(told.line_number, told.pair);
  EXPECT_EQ(config_lines(record), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairingRule,
    testing::Values(
        RuleCase{"SameNamesInOtherCaseOrBlanks", {{3, {1, 101}}, {4, {2, 102}}, {5, {4, 104}}}, {}},
        RuleCase{
            "NamesDiffer",
            {{7, {5, 105}}},
            {R"(RNET.CFG:7: local 5 "For Sale" paired with host 105 "Buy & Sell": names differ)"}},
        RuleCase{
            "LettersAbove7FhMatchOnlyExactly",
            {{2, {9, 109}}},
            {"RNET.CFG:2: local 9 \"H\u0398lp\" paired with host 109 \"H\u00e9lp\": names differ"}},
        RuleCase{
            "NumberAsItsListWritesIt",
            {{2, {7, 105}}},
            {R"(RNET.CFG:2: local 007 "Seven" paired with host 105 "Buy & Sell": names differ)"}},
        RuleCase{
            "HostNameCutShortIsANote",
            {{1, {8, 108}}},
            {R"(RNET.CFG:1: note: local 8 "Programming Talk" paired with host 108 "PROGRAMMING": )"
             "host name cut short"}},
        RuleCase{
            "CutAtTenCharactersBlanksAsideIsANote",
            {{1, {11, 111}}},
            {R"(RNET.CFG:1: note: local 11 "Programming Talk" paired with host 111 " Programmin": )"
             "host name cut short"}},
        RuleCase{"CutAtNineCharactersDiffers",
                 {{1, {11, 112}}},
                 {R"(RNET.CFG:1: local 11 "Programming Talk" paired with host 112 "  Programmi": )"
                  "names differ"}},
        RuleCase{"ShortPrefixesDiffer",
                 {{12, {3, 103}}, {13, {10, 110}}},
                 {R"(RNET.CFG:12: local 3 "Fishing" paired with host 103 "Fishing & Boats": )"
                  "names differ",
                  R"(RNET.CFG:13: local 10 "DOS" paired with host 110 "DOS Help": names differ)"}},
        RuleCase{"EmptyNameIsNoCutName",
                 {{1, {6, 102}}},
                 {R"(RNET.CFG:1: local 6 "" paired with host 102 "general": names differ)"}},
        RuleCase{"LocalNotListed",
                 {{4, {12, 101}}},
                 {R"(RNET.CFG:4: local 12 paired with host 101 "Sysops": local not listed)"}},
        RuleCase{"HostNotListed",
                 {{4, {1, 999}}},
                 {R"(RNET.CFG:4: local 1 "SYSOPS" paired with host 999: host not listed)"}},
        RuleCase{"NeitherListed",
                 {{18, {12, 212}}},
                 {"RNET.CFG:18: local 12 paired with host 212: local and host not listed"}},
        RuleCase{
            "NoHostField",
            {{9, {1, std::nullopt}}},
            {R"(RNET.CFG:9: local 1 "SYSOPS" paired with no host conference: host not listed)"}},
        RuleCase{
            "NoLocalNumber",
            {{9, {std::nullopt, 101}}},
            {R"(RNET.CFG:9: no local conference paired with host 101 "Sysops": local not listed)"}},
        RuleCase{
            "LocalPairedThriceNamedOnceOnItsFirstLine",
            {{4, {2, 102}}, {6, {2, 999}}, {8, {2, std::nullopt}}},
            {R"(RNET.CFG:4: local 2 "General" paired by 3 CONVERT lines: 4, 6, 8)",
             R"(RNET.CFG:6: local 2 "General" paired with host 999: host not listed)",
             R"(RNET.CFG:8: local 2 "General" paired with no host conference: host not listed)"}},
        RuleCase{"HostPairedTwice",
                 {{2, {1, 101}}, {5, {12, 101}}},
                 {R"(RNET.CFG:2: host 101 "Sysops" paired by 2 CONVERT lines: 2, 5)",
                  R"(RNET.CFG:5: local 12 paired with host 101 "Sysops": local not listed)"}},
        RuleCase{"LineRepeatedPairsBothSidesTwice",
                 {{4, {2, 102}}, {6, {1, 101}}, {9, {2, 102}}},
                 {R"(RNET.CFG:4: local 2 "General" paired by 2 CONVERT lines: 4, 9)",
                  R"(RNET.CFG:4: host 102 "general" paired by 2 CONVERT lines: 4, 9)"}},
        RuleCase{"UnlistedNumberPairedTwice",
                 {{1, {12, 212}}, {2, {13, 212}}},
                 {"RNET.CFG:1: local 12 paired with host 212: local and host not listed",
                  "RNET.CFG:1: host 212 paired by 2 CONVERT lines: 1, 2",
                  "RNET.CFG:2: local 13 paired with host 212: local and host not listed"}}),
    [](const testing::TestParamInfo<RuleCase>& test) { return test.param.name; });

// Lists whose first conference is a networked one, as real software writes them. Each case
// gives both lists (the first entry is the first conference), the lines and every line of the
// check before its summary.
struct FirstCase {
  std::string name;
  std::vector<Listed> local;
  std::vector<Listed> host;
  std::vector<Told> conversions;
  std::vector<std::string> findings;
  friend void PrintTo(const FirstCase& c, std::ostream* os) { *os << c.name; }
};

RunRecord record_with_firsts(const FirstCase& c) {
  RunRecord record = record_of(std::vector<Listed>(c.local.begin() + 1, c.local.end()),
                               std::vector<Listed>(c.host.begin() + 1, c.host.end()));
  record.local.first = {c.local.front().number_line, c.local.front().name};
  record.host.first = {c.host.front().number_line, c.host.front().name};
  for (const Told& told : c.conversions) record.add_pairing_line(told.line_number, told.pair);
  return record;
}

class FirstConferenceRule : public testing::TestWithParam<FirstCase> {};

TEST_P(FirstConferenceRule, IsJudgedAndNotedNeverUnlisted) {
  std::vector<std::string> lines = check_lines(record_with_firsts(GetParam()));
  lines.pop_back();  // the summary
  EXPECT_EQ(lines, GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstConferenceRule,
    testing::Values(
        // A list numbered from 1, names cut at 12, paired with a network numbered from 2001.
        FirstCase{"BothFirstsPairedWithEachOther",
                  {{0, "1", "General Mess"}, {2, "2", "FidoNet NetM"}},
                  {{0, "2001", "DOVE-Net General"}, {2002, "2002", "FidoNet NetMail"}},
                  {{3, {1, 2001}}, {4, {2, 2002}}},
                  {R"(RNET.CFG:3: local 1 "General Mess" paired with host 2001 "DOVE-Net )"
                   R"(General": names differ)",
                   R"(RNET.CFG:3: note: local 1 "General Mess" is the first conference of its )"
                   "list, which compare.rpt leaves out",
                   R"(RNET.CFG:3: note: host 2001 "DOVE-Net General" is the first conference of )"
                   "its list, which compare.rpt leaves out",
                   R"(RNET.CFG:4: note: local 2 "FidoNet NetM" paired with host 2002 "FidoNet )"
                   R"(NetMail": local name cut short)"}},
        // Conferences out of order: the first is 1, conference 0 follows it.
        FirstCase{"FirstAboveTheNextUnpaired",
                  {{0, "1", "General Discussion"}, {0, "0", "Private Mail"}},
                  {{0, " 1 ", "General Discussion"}, {0, "0", "Private Mail"}},
                  {{1, {1, 1}}},
                  {R"(RNET.CFG:1: note: local 1 "General Discussion" is the first conference of )"
                   "its list, which compare.rpt leaves out",
                   R"(RNET.CFG:1: note: host 1 "General Discussion" is the first conference of )"
                   "its list, which compare.rpt leaves out",
                   R"(LOCAL.DAT: note: local 0 "Private Mail" is paired by no CONVERT line)",
                   R"(HOST.DAT: note: host 0 "Private Mail" is paired by no CONVERT line)"}},
        // Unpaired notes name the first conference in its place by number.
        FirstCase{"UnpairedFirstIsNotedInNumberOrder",
                  {{0, "1", "Email"}, {0, "0", "Local"}, {2, "2", "Chat"}},
                  {{0, "0", "Main Board"}},
                  {{5, {0, 7}}},
                  {R"(RNET.CFG:5: local 0 "Local" paired with host 7: host not listed)",
                   R"(LOCAL.DAT: note: local 1 "Email" is paired by no CONVERT line)",
                   R"(LOCAL.DAT: note: local 2 "Chat" is paired by no CONVERT line)",
                   R"(HOST.DAT: note: host 0 "Main Board" is paired by no CONVERT line)"}},
        // The table holds the first conference's number again: the report shows that entry,
        // and the check judges by it.
        FirstCase{"TableEntryUnderTheFirstNumberWins",
                  {{0, "3", "Old Name"}, {3, "3", "Sysops"}},
                  {{0, "0", "Main Board"}, {101, "101", "SYSOPS"}},
                  {{1, {3, 101}}},
                  {R"(HOST.DAT: note: host 0 "Main Board" is paired by no CONVERT line)"}},
        // A first conference whose number line is a name names no number.
        FirstCase{"FirstWithoutANumberIsNotListed",
                  {{0, "Main Board", "Swap Meet"}, {1, "1", "Sysops"}},
                  {{0, "Main", "Main Board"}, {101, "101", "Sysops"}},
                  {{1, {1, 101}}, {2, {0, 101}}},
                  {R"(RNET.CFG:1: host 101 "Sysops" paired by 2 CONVERT lines: 1, 2)",
                   R"(RNET.CFG:2: local 0 paired with host 101 "Sysops": local not listed)"}}),
    [](const testing::TestParamInfo<FirstCase>& test) { return test.param.name; });

TEST(PairingCheck, FilesAreNamedAsOpenedAndTheirFindingsGroupedByFileThenLine) {
  RunRecord record = record_of({{1, "1", "SYSOPS"}, {10, "10", "Local News"}, {2, "2", "General"}},
                               {{110, "110", "Weather"}, {101, "101", "Sysops"}});
  record.config_path.opened = "/etc/rnet/RNET.CFG";  // outside the current directory
  record.add_pairing_line(3, {1, 101});
  record.add_pairing_line(4, {2, 101});
  record.add_pairing_line(5, {2, 999});
  const std::string names_differ =
      R"(/etc/rnet/RNET.CFG:4: local 2 "General" paired with host 101 "Sysops": names differ)";
  const std::string summary =
      "zambro: 3 conversion lines checked: 4 problems (1 not-listed, 1 names-differ, 2 "
      "paired-twice, 0 malformed, 0 no-conversion-lines, 0 count-mismatch, 0 listed-twice, 0 "
      "lists-swapped, 0 bad-count), 4 notes (0 cut-short, 0 first-conference, 4 unpaired)";
  EXPECT_EQ(check_lines(record),
            (std::vector<std::string>{
                R"(/etc/rnet/RNET.CFG:3: host 101 "Sysops" paired by 2 CONVERT lines: 3, 4)",
                names_differ,
                R"(/etc/rnet/RNET.CFG:4: local 2 "General" paired by 2 CONVERT lines: 4, 5)",
                R"(/etc/rnet/RNET.CFG:5: local 2 "General" paired with host 999: host not listed)",
                R"(LOCAL.DAT: note: local 0 "Main Board" is paired by no CONVERT line)",
                R"(LOCAL.DAT: note: local 10 "Local News" is paired by no CONVERT line)",
                R"(HOST.DAT: note: host 0 "Main Board" is paired by no CONVERT line)",
                R"(HOST.DAT: note: host 110 "Weather" is paired by no CONVERT line)", summary}));
}

TEST(PairingCheck, FindingsCarryTheirKindFileAndConferences) {
  RunRecord record = example_record();
  record.local.first = {"0", "Main Board"};
  record.add_pairing_line(1, {5, 105});   // names differ
  record.add_pairing_line(2, {8, 108});   // cut short: a note
  record.add_pairing_line(3, {12, 101});  // local not listed; host 101 paired twice
  record.add_pairing_line(4, {0, 101});   // the first conference: a note
  const CheckFindings findings = check_pairings(record);
  EXPECT_EQ(findings.lines_checked, 4);
  EXPECT_EQ(findings.count(FindingKind::kNotListed), 1);
  EXPECT_EQ(findings.count(FindingKind::kNamesDiffer), 2);  // 5 and 105, 0 and 101
  EXPECT_EQ(findings.count(FindingKind::kPairedTwice), 1);
  EXPECT_EQ(findings.count(FindingKind::kCutShort), 1);
  EXPECT_EQ(findings.count(FindingKind::kFirstConference), 1);
  EXPECT_EQ(findings.problems(), 4);
  EXPECT_EQ(check_exit_status(findings), ExitStatus::kProblems);
  const Finding& twice = findings.all()[3];  // 1 and 2 one each, 3 its own and then this one
  EXPECT_EQ(kind_name(twice.kind), "paired-twice");
  EXPECT_TRUE(twice.problem());
  EXPECT_EQ(twice.file, FindingFile::kConfiguration);
  EXPECT_EQ(twice.line, 3);
  ASSERT_EQ(twice.named().size(), 1u);
  EXPECT_EQ(twice.named()[0].side, Side::kHost);
  EXPECT_EQ(twice.named()[0].number, 101);
  EXPECT_EQ(std::vector<long>(findings.lines_of(twice).begin(), findings.lines_of(twice).end()),
            (std::vector<long>{3, 4}));
  const Finding& unpaired = findings.all().back();
  EXPECT_EQ(unpaired.kind, FindingKind::kUnpaired);
  EXPECT_FALSE(unpaired.problem());
  EXPECT_EQ(unpaired.file, FindingFile::kHost);
  EXPECT_FALSE(unpaired.has_line());
}

TEST(PairingCheck, OnlyNotesLeaveTheRunComplete) {
  RunRecord record = record_of({{3, "3", "Fishing Talk"}, {4, "4", "Ham"}},
                               {{103, "103", "Fishing Talk & Boats"}});
  record.add_pairing_line(1, {3, 103});
  const CheckFindings findings = check_pairings(record);
  EXPECT_EQ(findings.problems(), 0);
  EXPECT_EQ(findings.notes(), 4);  // the cut name, 4 and both main boards
  EXPECT_EQ(check_exit_status(findings), ExitStatus::kComplete);
}

TEST(PairingCheck, ReportAndLinesAreNamedAsTheRecordHasThem) {
  RunRecord record = record_of({}, {{101, "101", "Sysops"}});
  record.local.first = {"1", "SYSOPS"};
  record.report_path = PathName::typed("out.rpt");
  record.pairing_word = "MAP";
  record.add_pairing_line(7, {1, 101});
  record.add_pairing_line(9, {1, 101});
  std::vector<std::string> lines = check_lines(record);
  lines.pop_back();
  const auto first_noted_on = [](int line) {
    return "RNET.CFG:" + std::to_string(line) +
           R"(: note: local 1 "SYSOPS" is the first conference of its list, which out.rpt )"
           "leaves out";
  };
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                first_noted_on(7), R"(RNET.CFG:7: local 1 "SYSOPS" paired by 2 MAP lines: 7, 9)",
                R"(RNET.CFG:7: host 101 "Sysops" paired by 2 MAP lines: 7, 9)", first_noted_on(9),
                R"(HOST.DAT: note: host 0 "Main Board" is paired by no MAP line)"}));
}

TEST(PairingCheck, SummaryCountsEveryKindInWords) {
  RunRecord record = record_of({}, {});
  record.add_pairing_line(1, {1, 1});
  CheckFindings findings;
  findings.lines_checked = 1;
  for (const FindingKind kind :
       {FindingKind::kBadCount, FindingKind::kMalformed, FindingKind::kMalformed,
        FindingKind::kUnpaired, FindingKind::kListsSwapped}) {
    findings.add({.line = 1, .kind = kind});
  }
  EXPECT_EQ(summary_line(findings),
            "zambro: 1 conversion line checked: 4 problems (0 not-listed, 0 names-differ, "
            "0 paired-twice, 2 malformed, 0 no-conversion-lines, 0 count-mismatch, "
            "0 listed-twice, 1 lists-swapped, 1 bad-count), 1 note (0 cut-short, "
            "0 first-conference, 1 unpaired)");
}

TEST(PairingCheck, SortPutsFindingsWithoutALineFirstInTheirFile) {
  CheckFindings findings;
  findings.add({.line = 5, .file = FindingFile::kHost, .kind = FindingKind::kListedTwice});
  findings.add({.line = 0, .file = FindingFile::kHost, .kind = FindingKind::kUnpaired});
  findings.add({.line = 9, .file = FindingFile::kConfiguration, .kind = FindingKind::kMalformed});
  findings.add(
      {.line = 0, .file = FindingFile::kConfiguration, .kind = FindingKind::kNoConversionLines});
  findings.add({.line = 5, .file = FindingFile::kHost, .kind = FindingKind::kCountMismatch});
  findings.add({.line = 11, .file = FindingFile::kLocal, .kind = FindingKind::kBadCount});
  findings.sort();
  std::vector<std::string_view> kinds;
  for (const Finding& f : findings.all()) kinds.push_back(kind_name(f.kind));
  EXPECT_EQ(kinds, (std::vector<std::string_view>{"no-conversion-lines", "malformed", "bad-count",
                                                  "unpaired", "listed-twice", "count-mismatch"}));
}

}  // namespace
}  // namespace zambro
