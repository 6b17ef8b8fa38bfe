/*
 * Runs the whole check on small made-up files and compares its output with the exact lines
 * expected. Inputs describes the two lists and the configuration, run_of turns them into the bytes
 * of a completed run, and check_lines reads the findings back as text, with the summary last. The
 * first group of cases shares one pair of example lists and looks at the configuration's lines
 * alone. The second brings its own lists, because the first conference is what varies there. The
 * single tests at the end cover file names, the finding values, the exit status and the report's
 * name.
 */
#include "app/check/pairing_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/output/check_text.h"
#include "testing/completed_run.h"
#include "testing/configuration_builder.h"
#include "testing/control_file_builder.h"

namespace zambro {
namespace {

// The number is kept as text, so a case can write it with blanks, with leading zeros, or as
// something that is no number at all.
struct Listed {
  std::string number_line;
  std::string name;
};

// A CONVERT line and where it stands: "CONVERT=" and its value part.
struct Told {
  long line_number;
  // Written out unparsed, so a case can hold a malformed value such as "1" or "70000,101".
  std::string value;
};

// The files of a complete run: the lists with their first conference (the usual main board
// unless a case says otherwise) and the entries as written, the configuration with each told
// line where it stands and comments between. The configuration and the host list are typed in
// lower case and opened by their real names.
struct Inputs {
  std::vector<Listed> local;
  std::vector<Listed> host;
  std::vector<Told> lines;
  // These defaults let a case give the lists and lines alone. A case that counts unpaired notes
  // must reckon with both main boards, since they are listed conferences too.
  Listed local_first = {"0", "Main Board"};
  Listed host_first = {"0", "Main Board"};
};

std::string list_of(const Listed& first, const std::vector<Listed>& entries) {
  ControlFileBuilder list;
  // The first conference has to be written before the others, as its place in the file is what
  // makes it the first.
  list.conference(first.number_line, first.name);
  for (const Listed& c : entries) list.conference(c.number_line, c.name);
  return list.bytes();
}

std::string configuration_of(const std::vector<Told>& lines) {
  ConfigurationBuilder config;
  // Holds the number of the next line to be written. For lines told at 3 and 4, two fillers go out
  // as 1 and 2, then the pairings follow directly. The told lines must be in ascending order
  // without repeats: one told for a line already passed would land on the next free line instead,
  // and the expected numbers would be off.
  long at = 1;
  for (const Told& told : lines) {
    for (; at < told.line_number; ++at) config.line("; between");
    config.line("CONVERT=" + told.value);
    ++at;
  }
  return config.bytes();
}

// The lists' and the configuration's names unless a test gives others.
const RunFiles kNames = {
    {"LOCAL.DAT", "LOCAL.DAT"}, {"HOST.DAT", "host.dat"}, {"RNET.CFG", "rnet.cfg"}};

// The names are separate from the contents, so a test can move the files about without changing
// what is in them.
CompletedRun run_of(const Inputs& inputs, const RunFiles& names = kNames) {
  return CompletedRun({list_of(inputs.local_first, inputs.local),
                       list_of(inputs.host_first, inputs.host), configuration_of(inputs.lines)},
                      names);
}

// The rule cases depend on what these lists leave out as well as on what they hold. Local 12 and
// 13 and host 212, 998 and 999 must stay unlisted, or the not-listed cases fail. Local 8 and 11
// have the same name, which hosts 108, 111 and 112 cut to 11, 10 and 9 characters once the blanks
// around are set aside. In "H\xe9lp" the hex escape ends at the l, which is no hex digit; a letter
// from a to f there would be taken into it.
const std::vector<Listed> kExampleLocal = {
    {"1", "SYSOPS"},   {"2", "General"}, {"3", "Fishing"},          {"4", "  Ham Radio "},
    {"5", "For Sale"}, {"6", ""},        {"  007", "Seven"},        {"8", "Programming Talk"},
    {"9", "H\xe9lp"},  {"10", "DOS"},    {"11", "Programming Talk"}};
const std::vector<Listed> kExampleHost = {{"101", "Sysops"},          {"102", "general  "},
                                          {"103", "Fishing & Boats"}, {"104", "ham radio"},
                                          {"105", "Buy & Sell"},      {"108", "PROGRAMMING"},
                                          {"109", "H\x82lp"},         {"110", "DOS Help"},
                                          {"111", " Programmin "},    {"112", "  Programmi"}};

std::vector<std::string> check_lines(const Inputs& inputs) {
  return run_of(inputs).check_lines();
}

// The lines on the configuration file: the findings of the CONVERT lines.
std::vector<std::string> config_lines(const Inputs& inputs) {
  // Leaves out the notes on the two lists and the summary, so a rule case need not state the many
  // conferences its few lines leave unpaired. The prefix matches only while the configuration is
  // named as in kNames.
  std::vector<std::string> lines;
  for (const std::string& line : check_lines(inputs)) {
    if (line.starts_with("RNET.CFG:")) lines.push_back(line);
  }
  return lines;
}

struct RuleCase {
  // Becomes part of the test's name, so it must be unique in its group and made of letters, digits
  // and underscores.
  std::string name;
  std::vector<Told> lines;
  std::vector<std::string> findings;  // the lines on the configuration file, in order
  // GoogleTest finds this function by the argument's type and prints the case by its name instead
  // of by its raw bytes.
  friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

class PairingRule : public testing::TestWithParam<RuleCase> {};

TEST_P(PairingRule, FindsWhatIsWrongOnTheLines) {
  // The whole list is compared, so a finding too many or one out of order fails the case as surely
  // as a missing one.
  EXPECT_EQ(config_lines({kExampleLocal, kExampleHost, GetParam().lines}), GetParam().findings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairingRule,
    testing::Values(
        RuleCase{"SameNamesInOtherCaseOrBlanks", {{3, "1,101"}, {4, "2,102"}, {5, "4,104"}}, {}},
        RuleCase{
            "NamesDiffer",
            {{7, "5,105"}},
            {R"(RNET.CFG:7: local 5 "For Sale" paired with host 105 "Buy & Sell": names differ)"}},
        RuleCase{
            "LettersAbove7FhMatchOnlyExactly",
            {{2, "9,109"}},
            {"RNET.CFG:2: local 9 \"H\u0398lp\" paired with host 109 \"H\u00e9lp\": names differ"}},
        RuleCase{
            "NumberAsItsListWritesIt",
            {{2, "7,105"}},
            {R"(RNET.CFG:2: local 007 "Seven" paired with host 105 "Buy & Sell": names differ)"}},
        RuleCase{
            "HostNameCutShortIsANote",
            {{1, "8,108"}},
            {R"(RNET.CFG:1: note: local 8 "Programming Talk" paired with host 108 "PROGRAMMING": )"
             "host name cut short"}},
        RuleCase{
            "CutAtTenCharactersBlanksAsideIsANote",
            {{1, "11,111"}},
            {R"(RNET.CFG:1: note: local 11 "Programming Talk" paired with host 111 " Programmin": )"
             "host name cut short"}},
        RuleCase{"CutAtNineCharactersDiffers",
                 {{1, "11,112"}},
                 {R"(RNET.CFG:1: local 11 "Programming Talk" paired with host 112 "  Programmi": )"
                  "names differ"}},
        RuleCase{"ShortPrefixesDiffer",
                 {{12, "3,103"}, {13, "10,110"}},
                 {R"(RNET.CFG:12: local 3 "Fishing" paired with host 103 "Fishing & Boats": )"
                  "names differ",
                  R"(RNET.CFG:13: local 10 "DOS" paired with host 110 "DOS Help": names differ)"}},
        RuleCase{"EmptyNameIsNoCutName",
                 {{1, "6,102"}},
                 {R"(RNET.CFG:1: local 6 "" paired with host 102 "general": names differ)"}},
        RuleCase{"LocalNotListed",
                 {{4, "12,101"}},
                 {R"(RNET.CFG:4: local 12 paired with host 101 "Sysops": local not listed)"}},
        RuleCase{"HostNotListed",
                 {{4, "1,999"}},
                 {R"(RNET.CFG:4: local 1 "SYSOPS" paired with host 999: host not listed)"}},
        RuleCase{"NeitherListed",
                 {{18, "12,212"}},
                 {"RNET.CFG:18: local 12 paired with host 212: local and host not listed"}},
        // A line that names no conference of a side says nothing plain about it: it is malformed,
        // and pairs nothing.
        RuleCase{"NoHostFieldIsMalformed",
                 {{9, "1"}},
                 {R"(RNET.CFG:9: CONVERT=1: no "," and host field after the local field)"}},
        RuleCase{"NoLocalNumberIsMalformed",
                 {{9, "70000,101"}},
                 {R"(RNET.CFG:9: CONVERT=70000,101: the local field "70000" is outside 0 to )"
                  "65,535"}},
        RuleCase{"LocalPairedThriceNamedOnceOnItsFirstLine",
                 {{4, "2,102"}, {6, "2,999"}, {8, "2,998"}},
                 {R"(RNET.CFG:4: local 2 "General" paired by 3 CONVERT lines: 4, 6, 8)",
                  R"(RNET.CFG:6: local 2 "General" paired with host 999: host not listed)",
                  R"(RNET.CFG:8: local 2 "General" paired with host 998: host not listed)"}},
        RuleCase{"HostPairedTwice",
                 {{2, "1,101"}, {5, "12,101"}},
                 {R"(RNET.CFG:2: host 101 "Sysops" paired by 2 CONVERT lines: 2, 5)",
                  R"(RNET.CFG:5: local 12 paired with host 101 "Sysops": local not listed)"}},
        RuleCase{"LineRepeatedPairsBothSidesTwice",
                 {{4, "2,102"}, {6, "1,101"}, {9, "2,102"}},
                 {R"(RNET.CFG:4: local 2 "General" paired by 2 CONVERT lines: 4, 9)",
                  R"(RNET.CFG:4: host 102 "general" paired by 2 CONVERT lines: 4, 9)"}},
        RuleCase{"UnlistedNumberPairedTwice",
                 {{1, "12,212"}, {2, "13,212"}},
                 {"RNET.CFG:1: local 12 paired with host 212: local and host not listed",
                  "RNET.CFG:1: host 212 paired by 2 CONVERT lines: 1, 2",
                  "RNET.CFG:2: local 13 paired with host 212: local and host not listed"}}),
    [](const testing::TestParamInfo<RuleCase>& test) { return test.param.name; });

// Lists whose first conference is a networked one, as real software writes them. Each case
// gives both lists (the first entry is the first conference), the lines and every line of the
// check before its summary.
struct FirstCase {
  std::string name;
  // Neither list may be empty, as the test takes the front entry of both and copies the rest from
  // the second on.
  std::vector<Listed> local;
  std::vector<Listed> host;
  std::vector<Told> lines;
  std::vector<std::string> findings;
  friend void PrintTo(const FirstCase& c, std::ostream* os) { *os << c.name; }
};

class FirstConferenceRule : public testing::TestWithParam<FirstCase> {};

TEST_P(FirstConferenceRule, IsJudgedAndNotedNeverUnlisted) {
  const FirstCase& c = GetParam();
  // The first entries are split off because Inputs takes them as its last two members, and list_of
  // puts them back in front.
  std::vector<std::string> lines =
      check_lines({std::vector<Listed>(c.local.begin() + 1, c.local.end()),
                   std::vector<Listed>(c.host.begin() + 1, c.host.end()), c.lines, c.local.front(),
                   c.host.front()});
  lines.pop_back();  // the summary
  // Unlike the rule cases, this compares the lines on the two lists too, which come after those on
  // the configuration, local before host.
  EXPECT_EQ(lines, c.findings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstConferenceRule,
    testing::Values(
        // A list numbered from 1, names cut at 12, paired with a network numbered from 2001.
        FirstCase{"BothFirstsPairedWithEachOther",
                  {{"1", "General Mess"}, {"2", "FidoNet NetM"}},
                  {{"2001", "DOVE-Net General"}, {"2002", "FidoNet NetMail"}},
                  {{3, "1,2001"}, {4, "2,2002"}},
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
                  {{"1", "General Discussion"}, {"0", "Private Mail"}},
                  {{" 1 ", "General Discussion"}, {"0", "Private Mail"}},
                  {{1, "1,1"}},
                  {R"(RNET.CFG:1: note: local 1 "General Discussion" is the first conference of )"
                   "its list, which compare.rpt leaves out",
                   R"(RNET.CFG:1: note: host 1 "General Discussion" is the first conference of )"
                   "its list, which compare.rpt leaves out",
                   R"(LOCAL.DAT: note: local 0 "Private Mail" is paired by no CONVERT line)",
                   R"(HOST.DAT: note: host 0 "Private Mail" is paired by no CONVERT line)"}},
        // Unpaired notes name the first conference in its place by number.
        FirstCase{"UnpairedFirstIsNotedInNumberOrder",
                  {{"1", "Email"}, {"0", "Local"}, {"2", "Chat"}},
                  {{"0", "Main Board"}},
                  {{5, "0,7"}},
                  {R"(RNET.CFG:5: local 0 "Local" paired with host 7: host not listed)",
                   R"(LOCAL.DAT: note: local 1 "Email" is paired by no CONVERT line)",
                   R"(LOCAL.DAT: note: local 2 "Chat" is paired by no CONVERT line)",
                   R"(HOST.DAT: note: host 0 "Main Board" is paired by no CONVERT line)"}},
        // The table holds the first conference's number again: the report shows that entry,
        // and the check judges by it.
        FirstCase{"TableEntryUnderTheFirstNumberWins",
                  {{"3", "Old Name"}, {"3", "Sysops"}},
                  {{"0", "Main Board"}, {"101", "SYSOPS"}},
                  {{1, "3,101"}},
                  {R"(LOCAL.DAT:14: local 3 "Sysops" is listed again: line 12 lists it as "Old )"
                   R"(Name")",
                   R"(HOST.DAT: note: host 0 "Main Board" is paired by no CONVERT line)"}},
        // A first conference whose number line is a name names no number.
        FirstCase{"FirstWithoutANumberIsNotListed",
                  {{"Main Board", "Swap Meet"}, {"1", "Sysops"}},
                  {{"Main", "Main Board"}, {"101", "Sysops"}},
                  {{1, "1,101"}, {2, "0,101"}},
                  {R"(RNET.CFG:1: host 101 "Sysops" paired by 2 CONVERT lines: 1, 2)",
                   R"(RNET.CFG:2: local 0 paired with host 101 "Sysops": local not listed)"}}),
    [](const testing::TestParamInfo<FirstCase>& test) { return test.param.name; });

// The files as opened, relative to the current directory when inside it and absolute otherwise,
// whatever was typed.
TEST(PairingCheck, FilesAreNamedAsOpenedAndTheirFindingsGroupedByFileThenLine) {
  // Both lists are out of number order on purpose, 10 before 2 and 110 before 101, so that the
  // order of the findings cannot simply be that of the files.
  const Inputs inputs{{{"1", "SYSOPS"}, {"10", "Local News"}, {"2", "General"}},
                      {{"110", "Weather"}, {"101", "Sysops"}},
                      {{3, "1,101"}, {4, "2,101"}, {5, "2,999"}}};
  CompletedRun run = run_of(inputs, {{"bbs/LOCAL.DAT", "/bbs/local.dat"},
                                     {"bbs/HOST.DAT", "/BBS/host.dat"},
                                     {"etc/rnet/RNET.CFG", "/etc/rnet/rnet.cfg"}});
  // Must be set before check_lines runs, which forms the names. The lists lie under /bbs and lose
  // that part; the configuration lies outside and keeps its full path.
  run.record().current_directory = "/bbs";
  const std::string names_differ =
      R"(/etc/rnet/RNET.CFG:4: local 2 "General" paired with host 101 "Sysops": names differ)";
  const std::string summary =
      "zambro: 3 conversion lines checked: 4 problems (2 paired-twice, 1 not-listed, 1 "
      "names-differ), 4 notes (4 unpaired)";
  EXPECT_EQ(run.check_lines(),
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
  CompletedRun run = run_of({kExampleLocal,
                             kExampleHost,
                             {{1, "5,105"},     // names differ
                              {2, "8,108"},     // cut short: a note
                              {3, "12,101"},    // local not listed; host 101 paired twice
                              {4, "0,101"}}});  // the first conference: a note
  const HandedFindings handed = run.check();
  const FindingCounts& counts = handed.counts;
  EXPECT_EQ(counts.lines_checked, 4);
  EXPECT_EQ(counts.count(FindingKind::kNotListed), 1);
  EXPECT_EQ(counts.count(FindingKind::kNamesDiffer), 2);  // 5 and 105, 0 and 101
  EXPECT_EQ(counts.count(FindingKind::kPairedTwice), 1);
  EXPECT_EQ(counts.count(FindingKind::kCutShort), 1);
  EXPECT_EQ(counts.count(FindingKind::kFirstConference), 1);
  // One not-listed, two names-differ and one paired-twice; the cut name and the first conference
  // are notes and stay out of the sum.
  EXPECT_EQ(counts.problems(), 4);
  EXPECT_EQ(check_exit_status(counts), ExitStatus::kProblems);
  // An assertion rather than an expectation, since the next statement reads the element at index
  // 3.
  ASSERT_GT(handed.findings.size(), 3u);
  // 1 and 2 one each, 3 its own and then this one
  const HandedFinding& twice = handed.findings[3];
  EXPECT_EQ(kind_name(twice.finding.kind), "paired-twice");
  EXPECT_TRUE(twice.finding.problem());
  EXPECT_EQ(twice.finding.file, FindingFile::kConfiguration);
  EXPECT_EQ(twice.finding.line, 3);
  ASSERT_EQ(twice.finding.named().size(), 1u);
  EXPECT_EQ(twice.finding.named()[0].side, Side::kHost);
  EXPECT_EQ(twice.finding.named()[0].number, 101);
  // The finding itself has only the count of its lines; the numbers are handed over beside it.
  EXPECT_EQ(twice.finding.lines_count, 2u);
  EXPECT_EQ(twice.lines, (std::vector<long>{3, 4}));
  // The host list's findings come last, and this one is an unpaired host, which has no line to
  // stand on.
  const Finding& unpaired = handed.findings.back().finding;
  EXPECT_EQ(unpaired.kind, FindingKind::kUnpaired);
  EXPECT_FALSE(unpaired.problem());
  EXPECT_EQ(unpaired.file, FindingFile::kHost);
  EXPECT_FALSE(unpaired.has_line());
}

TEST(PairingCheck, OnlyNotesLeaveTheRunComplete) {
  // "Fishing Talk" has 12 characters and begins the host's longer name, so the pairing is a note
  // about a cut name and not a problem.
  const FindingCounts counts = run_of({{{"3", "Fishing Talk"}, {"4", "Ham"}},
                                       {{"103", "Fishing Talk & Boats"}},
                                       {{1, "3,103"}}})
                                   .check()
                                   .counts;
  EXPECT_EQ(counts.problems(), 0);
  EXPECT_EQ(counts.notes(), 4);  // the cut name, 4 and both main boards
  EXPECT_EQ(check_exit_status(counts), ExitStatus::kComplete);
}

TEST(PairingCheck, TheReportIsNamedAsTheRecordHasIt) {
  Inputs inputs{{}, {{"101", "Sysops"}}, {{7, "1,101"}, {9, "1,101"}}};
  // With the table left empty, the first conference is the only local one. Both lines pair it, so
  // the local list has no unpaired note.
  inputs.local_first = {"1", "SYSOPS"};
  // The fourth name is the report's, which the first-conference note has to repeat in place of the
  // usual compare.rpt.
  CompletedRun run = run_of(
      inputs,
      {{"LOCAL.DAT", "LOCAL.DAT"}, {"HOST.DAT", "host.dat"}, {"RNET.CFG", "rnet.cfg"}, "out.rpt"});
  std::vector<std::string> lines = run.check_lines();
  lines.pop_back();
  // The note is the same on both lines but for the line number.
  const auto first_noted_on = [](int line) {
    return "RNET.CFG:" + std::to_string(line) +
           R"(: note: local 1 "SYSOPS" is the first conference of its list, which out.rpt )"
           "leaves out";
  };
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          first_noted_on(7), R"(RNET.CFG:7: local 1 "SYSOPS" paired by 2 CONVERT lines: 7, 9)",
          R"(RNET.CFG:7: host 101 "Sysops" paired by 2 CONVERT lines: 7, 9)", first_noted_on(9),
          R"(HOST.DAT: note: host 0 "Main Board" is paired by no CONVERT line)"}));
}

}  // namespace
}  // namespace zambro
