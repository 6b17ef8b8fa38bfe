/*
 * Tests the proposed changes on hand-written cases and on 300 seeded random inputs. Each case
 * gives a local list, a host list and the configuration's lines; a completed run is built from
 * them, and the suggestions made from its record are compared, as one-line texts, with the
 * expected ones. The same cases then go through a second test that writes the suggestions into the
 * configuration, runs again, and expects no further proposal and no problem on a line given a new
 * pairing. The last test swaps the configuration after a run and expects a fault.
 */
#include "app/check/suggestions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/check/file_changed.h"
#include "app/run/convert_line.h"
#include "testing/completed_run.h"
#include "testing/configuration_builder.h"
#include "testing/control_file_builder.h"
#include "testing/fault_testing.h"
#include "testing/random_check_inputs.h"

namespace zambro {
namespace {

// Both fields are text, handed to the list builder as they stand, so a case can give an empty name
// or one with trailing blanks.
struct Listed {
  std::string number;
  std::string name;
};

// The first conference of both lists unless a case gives another. It has the same name on both
// sides, yet no case expects a pairing for it, since first conferences take no part.
const Listed kMainBoard = {"0", "Main Board"};

// Entries are written in the order given, which need not be that of their numbers: one case lists
// 8, 5, 7 to show that new lines are sorted by local number all the same.
std::string list_of(const std::vector<Listed>& entries, const Listed& first = kMainBoard) {
  ControlFileBuilder list;
  list.conference(first.number, first.name);
  for (const Listed& c : entries) list.conference(c.number, c.name);
  return list.bytes();
}

// The lines come without line ends, which the builder adds. No lines give the empty file that the
// `after 0` cases need.
std::string configuration_of(const std::vector<std::string>& lines) {
  ConfigurationBuilder config;
  for (const std::string& line : lines) config.line(line);
  return config.bytes();
}

// A suggestion in a few words: `3: CONVERT=6,106 => CONVERT=6,120 [6 106->120]` for a changed
// line (`near miss` when it was one), `after 3: CONVERT=7,121 [7 121]` for a new one.
std::string described(const Suggestion& s) {
  // Asks whether old_host holds a value, not whether the value is nonzero, so a line that leaves
  // host 0 still shows it, as in `6 0->120`. Without an old host only the host paired is shown, as
  // in `5 105`.
  const std::string numbers = std::to_string(s.local) + " " +
                              (s.old_host ? std::to_string(*s.old_host) + "->" : "") +
                              std::to_string(s.host) + (s.near_miss ? " near miss" : "");
  // A new line has no old text to show, and its line number is that of the line it follows, 0 in
  // an empty file.
  if (s.action == SuggestionAction::kAdd) {
    return "after " + std::to_string(s.line) + ": " + s.new_text + " [" + numbers + "]";
  }
  return std::to_string(s.line) + ": " + s.old_text + " => " + s.new_text + " [" + numbers + "]";
}

// Here local and host are whole control files as bytes, while lines are single configuration
// lines. An empty suggestions list means that nothing may be proposed.
struct RuleCase {
  std::string name;
  std::string local;
  std::string host;
  std::vector<std::string> lines;
  std::vector<std::string> suggestions;  // described
  // GoogleTest finds this by argument-dependent lookup and prints the case's name where it would
  // otherwise dump the object's bytes.
  friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

CheckInputs inputs_of(const RuleCase& c) {
  return {c.local, c.host, configuration_of(c.lines)};
}

// Must stay above kRules, which copies it: globals of one source file are initialized in the order
// of their definitions.
const std::string kForSale = list_of({{"6", "For Sale"}});

// Some cases turn on a small count. `0106` has a leading zero and four digits, so 120 is written
// `0120`. `PROGRAMMIN` has 10 characters and counts as a cut of `Programming Talk`, but
// `Programmi` has 9 and matches nothing. In OldHostPairedTwiceIsLeft both lines pair 105, but only
// conference 6 differs from it in name, so only that line moves. The first case must keep a
// configuration other than `CONVERT=6,107`, because the last test swaps that line in to make a
// change.
const std::vector<RuleCase> kRules = {
    // Each kind of change.
    {"RenumberedHost",
     kForSale,
     list_of({{"106", "Buy & Sell"}, {"120", "For Sale"}}),
     {"CONVERT=6,106"},
     {"1: CONVERT=6,106 => CONVERT=6,120 [6 106->120]"}},
    {"HostNotListed",
     kForSale,
     list_of({{"120", "for sale "}}),
     {"; pairings", "CONVERT=6,130;gone"},
     {"2: CONVERT=6,130;gone => CONVERT=6,120;gone [6 130->120]"}},
    {"BlanksZerosAndCommentStay",
     kForSale,
     list_of({{"120", "For Sale"}}),
     {"CONVERT = 006 ,\t0106 ; moved"},
     {"1: CONVERT = 006 ,\t0106 ; moved => CONVERT = 006 ,\t0120 ; moved [6 106->120]"}},
    {"OldHostTheFirstConference",
     kForSale,
     list_of({{"120", "For Sale"}}),
     {"CONVERT=6,0"},
     {"1: CONVERT=6,0 => CONVERT=6,120 [6 0->120]"}},
    {"OldHostPairedTwiceIsLeft",
     list_of({{"5", "Fishing"}, {"6", "For Sale"}}),
     list_of({{"105", "Fishing"}, {"120", "For Sale"}}),
     {"CONVERT=5,105", "CONVERT=6,105"},
     {"2: CONVERT=6,105 => CONVERT=6,120 [6 105->120]"}},
    {"HostNameCutShort",
     list_of({{"6", "Programming Talk"}}),
     list_of({{"106", "Buy & Sell"}, {"120", "PROGRAMMIN"}}),
     {"CONVERT=6,106"},
     {"1: CONVERT=6,106 => CONVERT=6,120 [6 106->120]"}},
    {"TheSameNameBeatsACutOne",
     list_of({{"6", "Programming"}}),
     list_of({{"106", "Buy & Sell"}, {"120", "Programming Talk"}, {"121", "programming"}}),
     {"CONVERT=6,106"},
     {"1: CONVERT=6,106 => CONVERT=6,121 [6 106->121]"}},
    {"NearMissInLowerCase",
     list_of({{"5", "Fishing"}}),
     list_of({{"105", "Fishing"}}),
     {"CONVERT=1,1", "convert=5,105"},
     {"2: convert=5,105 => CONVERT=5,105 [5 105 near miss]"}},
    {"NearMissAfterBlanks",
     list_of({{"5", "Fishing"}}),
     list_of({{"105", "Buy & Sell"}}),
     {" \tCONVERT = 5,105 ; boats"},
     {"1:  \tCONVERT = 5,105 ; boats => CONVERT = 5,105 ; boats [5 105 near miss]"}},
    {"NearMissRenumbered",
     list_of({{"5", "Fishing"}}),
     list_of({{"105", "Buy & Sell"}, {"120", "FISHING"}}),
     {"  Convert=5,105"},
     {"1:   Convert=5,105 => CONVERT=5,120 [5 105->120 near miss]"}},
    {"NewPairing",
     list_of({{"1", "Sysops"}, {"7", "Recipes"}}),
     list_of({{"101", "Sysops"}, {"121", "Recipes"}}),
     {"CONVERT=1,101", "; the end"},
     {"after 1: CONVERT=7,121 [7 121]"}},
    {"NewPairingsInLocalOrderAfterTheLastLineThatBecomesAConvertLine",
     list_of({{"8", "Recipes"}, {"5", "Fishing"}, {"7", "Weather"}}),
     list_of({{"107", "Weather"}, {"108", "Recipes"}, {"120", "fishing"}}),
     {"CONVERT=7,107", "convert=1,101", "; the end"},
     {"2: convert=1,101 => CONVERT=1,101 [1 101 near miss]", "after 2: CONVERT=5,120 [5 120]",
      "after 2: CONVERT=8,108 [8 108]"}},
    {"NewPairingInAFileWithoutConvertLines",
     list_of({{"7", "Recipes"}}),
     list_of({{"121", "Recipes"}}),
     {"; no pairings yet", "NODE=1"},
     {"after 2: CONVERT=7,121 [7 121]"}},
    {"NewPairingInAnEmptyFile",
     list_of({{"7", "Recipes"}}),
     list_of({{"121", "Recipes"}}),
     {},
     {"after 0: CONVERT=7,121 [7 121]"}},
    // The changes take account of each other: a host conference that one line leaves is free.
    {"AHostThatALineLeavesIsPairedAnew",
     list_of({{"5", "Buy & Sell"}, {"7", "For Sale"}}),
     list_of({{"106", "Buy & Sell"}, {"120", "For Sale"}}),
     {"CONVERT=7,106"},
     {"1: CONVERT=7,106 => CONVERT=7,120 [7 106->120]", "after 1: CONVERT=5,106 [5 106]"}},
    {"AHostThatALaterLineLeavesIsTakenByAnEarlierOne",
     list_of({{"5", "Buy & Sell"}, {"7", "For Sale"}}),
     list_of({{"106", "Buy & Sell"}, {"120", "For Sale"}}),
     {"CONVERT=5,130", "CONVERT=7,106"},
     {"1: CONVERT=5,130 => CONVERT=5,106 [5 130->106]",
      "2: CONVERT=7,106 => CONVERT=7,120 [7 106->120]"}},
    {"ANearMissThatAnotherLineLeavesIsCorrected",
     list_of({{"5", "Fishing"}, {"6", "For Sale"}}),
     list_of({{"105", "Fishing"}, {"120", "For Sale"}}),
     {"convert=5,105", "CONVERT=6,105"},
     {"1: convert=5,105 => CONVERT=5,105 [5 105 near miss]",
      "2: CONVERT=6,105 => CONVERT=6,120 [6 105->120]"}},
    // Nothing may be proposed.
    {"NamesAlreadyRight",
     list_of({{"6", "For Sale"}}),
     list_of({{"106", "FOR SALE"}, {"120", "For Sale"}}),
     {"CONVERT=6,106"},
     {}},
    {"ANameCutShortIsNoProblem",
     list_of({{"6", "Programming Talk"}}),
     list_of({{"106", "Programmin"}, {"120", "Programming Talk"}}),
     {"CONVERT=6,106"},
     {}},
    {"TwoHostConferencesOfTheName",
     kForSale,
     list_of({{"106", "Buy & Sell"}, {"120", "For Sale"}, {"121", "FOR SALE"}}),
     {"CONVERT=6,106"},
     {}},
    {"TwoLocalConferencesOfTheName",
     list_of({{"6", "For Sale"}, {"7", "for sale"}}),
     list_of({{"106", "Buy & Sell"}, {"120", "For Sale"}}),
     {"CONVERT=6,106"},
     {}},
    // Conference 7 carries the host name itself, 6 only a cut of it: 120 is 7's, never 6's.
    {"TheSameNameWinsTheHostOverACutOne",
     list_of({{"6", "Programming Talk"}, {"7", "Programming"}}),
     list_of({{"120", "Programming"}}),
     {"; none yet"},
     {"after 1: CONVERT=7,120 [7 120]"}},
    {"TheHostConferenceAlreadyPaired",
     list_of({{"6", "For Sale"}, {"7", "Recipes"}}),
     list_of({{"106", "Buy & Sell"}, {"120", "For Sale"}}),
     {"CONVERT=6,106", "CONVERT=7,120"},
     {}},
    {"ALocalConferencePairedTwice",
     kForSale,
     list_of({{"106", "Buy & Sell"}, {"107", "Sell"}, {"120", "For Sale"}}),
     {"CONVERT=6,106", "CONVERT=6,107"},
     {}},
    // The report reads the malformed lines as pairing 7 with 121 and 9 with 120.
    {"AMalformedLineKeepsItsConferencesOut",
     list_of({{"6", "For Sale"}, {"7", "Recipes"}}),
     list_of({{"106", "Buy & Sell"}, {"120", "For Sale"}, {"121", "Recipes"}}),
     {"CONVERT=6,106", "CONVERT=7,121,1", "CONVERT=9,120.0"},
     {}},
    {"ANearMissMalformedWhenCorrectedKeepsItsConferencesOut",
     list_of({{"7", "Recipes"}}),
     list_of({{"121", "Recipes"}}),
     {"convert=7;121"},
     {}},
    {"TheFirstConferencesAreNeverPaired",
     list_of({{"1", "Chat"}}, {"0", "Recipes"}),
     list_of({{"121", "Recipes"}}, {"0", "Chat"}),
     {"convert=0,0"},
     {}},
    // The host list's first conference carries the name too, but takes no part.
    {"TheFirstConferenceIsNoRival",
     list_of({{"1", "General"}}),
     list_of({{"101", "General"}}, {"0", "General"}),
     {},
     {"after 0: CONVERT=1,101 [1 101]"}},
    {"ACutBelowTenCharacters",
     list_of({{"6", "Programmi"}}),
     list_of({{"106", "Buy & Sell"}, {"120", "Programming"}}),
     {"CONVERT=6,106"},
     {}},
    {"EmptyNamesMatchNothing",
     list_of({{"6", ""}, {"7", "  "}}),
     list_of({{"106", "Buy & Sell"}, {"120", ""}}),
     {"CONVERT=6,106"},
     {}},
    {"ANearMissWhoseLocalConferenceAnotherLinePairs",
     list_of({{"5", "Fishing"}}),
     list_of({{"105", "Fishing"}, {"106", "Boats"}}),
     {"convert=5,105", "CONVERT=5,106"},
     {}},
    {"ANearMissWhoseHostConferenceAnotherLinePairs",
     list_of({{"5", "Fishing"}, {"6", "Boats"}}),
     list_of({{"105", "Fishing"}}),
     {"convert=5,105", "CONVERT=6,105"},
     {}},
};

class SuggestionRule : public testing::TestWithParam<RuleCase> {};

// Compares the whole list at once, so a missing, extra or misplaced suggestion fails as well as a
// wrong text.
TEST_P(SuggestionRule, ProposesOnlyWhatTheListsLeaveNoDoubtAbout) {
  CompletedRun run(inputs_of(GetParam()));
  std::vector<std::string> proposed;
  for (const Suggestion& s : make_suggestions(run.record(), run.files())) {
    proposed.push_back(described(s));
  }
  EXPECT_EQ(proposed, GetParam().suggestions);
}

// GoogleTest builds the test names from the case names, so these must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SuggestionRule, testing::ValuesIn(kRules),
                         [](const testing::TestParamInfo<RuleCase>& rule) {
                           return rule.param.name;
                         });

// The configuration's lines (CR LF at the end of each, as the builders write them) with the
// suggestions applied, and where each suggestion's line stands then.
struct Applied {
  std::string configuration;
  // Line numbers in the new configuration, counted from 1, at the same index as the suggestion
  // they belong to.
  std::vector<long> lines;  // by suggestion
};

// Replaces lines first, which moves nothing, so the line numbers of all suggestions still hold
// when the second pass copies the lines and puts the new ones between them.
Applied apply(const std::string& configuration, const std::vector<Suggestion>& suggestions) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < configuration.size();) {
    // Relies on a CR LF after the last line too; the search has no other way to end a line.
    const std::size_t end = configuration.find("\r\n", at);
    lines.push_back(configuration.substr(at, end - at));
    at = end + 2;
  }
  for (const Suggestion& s : suggestions) {
    if (s.action == SuggestionAction::kReplace) {
      // Suggestions count lines from 1, the vector from 0. The checked access throws on a line
      // number outside the file, before the unchecked one below uses it.
      EXPECT_EQ(lines.at(static_cast<std::size_t>(s.line - 1)), s.old_text);
      lines[static_cast<std::size_t>(s.line - 1)] = s.new_text;
    }
  }
  Applied applied{{}, std::vector<long>(suggestions.size())};
  std::vector<std::string> result;
  // Handles the suggestions of one action that belong to the old line. The size of result is the
  // number of the line written last: the replaced line itself, or the new line just appended.
  const auto place = [&](std::size_t old, SuggestionAction action) {
    for (std::size_t i = 0; i < suggestions.size(); ++i) {
      const Suggestion& s = suggestions[i];
      if (s.action != action || static_cast<std::size_t>(s.line) != old) continue;
      if (action == SuggestionAction::kAdd) result.push_back(s.new_text);
      applied.lines[i] = static_cast<long>(result.size());
    }
  };
  for (std::size_t old = 0; old <= lines.size(); ++old) {
    if (old > 0) result.push_back(lines[old - 1]);
    place(old, SuggestionAction::kReplace);
    place(old, SuggestionAction::kAdd);
  }
  applied.configuration = configuration_of(result);
  return applied;
}

// Applied, the suggestions fix what they were made for and leave nothing more to propose: every
// changed and every new line a CONVERT line with no problem on it, unless it only corrects a
// near miss, and no host conference the target of two of them.
void expect_applying_settles(const CheckInputs& inputs) {
  CompletedRun before(inputs);
  const std::vector<Suggestion> suggestions = make_suggestions(before.record(), before.files());
  std::set<ConferenceNumber> targets;
  for (const Suggestion& s : suggestions) {
    // A near miss that is only corrected keeps the host it already named, so it is not counted as
    // a new target.
    if (s.action == SuggestionAction::kReplace && !s.old_host) continue;
    EXPECT_TRUE(targets.insert(s.host).second) << "two suggestions pair host " << s.host;
  }
  const Applied applied = apply(inputs.configuration, suggestions);
  // Same lists, new configuration: whatever is proposed or found now comes from the applied
  // changes or was left by them.
  CompletedRun after({inputs.local, inputs.host, applied.configuration});
  for (const Suggestion& s : make_suggestions(after.record(), after.files())) {
    ADD_FAILURE() << "proposed once applied: " << described(s);
  }
  const HandedFindings findings = after.check();
  const HandedFindings findings_before = before.check();
  // Counts the lines that were no CONVERT lines before: the new ones and the corrected near
  // misses. A renumbered line that was already well spelled adds nothing.
  long made_convert_lines = 0;
  for (std::size_t i = 0; i < suggestions.size(); ++i) {
    const Suggestion& s = suggestions[i];
    // The line is parsed only once it is known to be a CONVERT line.
    EXPECT_TRUE(is_convert_line(s.new_text) && parse_convert_line(s.new_text).well_formed())
        << described(s);
    if (s.action == SuggestionAction::kAdd || s.near_miss) ++made_convert_lines;
    // Correcting the spelling may bring a problem to light instead of ending one: in
    // NearMissAfterBlanks the corrected line pairs Fishing with Buy & Sell, and no mate exists to
    // renumber it to.
    if (s.action == SuggestionAction::kReplace && !s.old_host) continue;
    for (const HandedFinding& f : findings.findings) {
      // The file is compared too, since a finding about another file may carry the same line
      // number. Findings that are no problem may remain.
      EXPECT_FALSE(f.finding.file == FindingFile::kConfiguration &&
                   f.finding.line == applied.lines[i] && f.finding.problem())
          << described(s) << " leaves a problem of kind " << kind_name(f.finding.kind);
    }
  }
  // Exactly the lines made into CONVERT lines join those checked; one correction and two additions
  // raise the count by 3. A lost or doubled line would show here.
  EXPECT_EQ(findings.counts.lines_checked,
            findings_before.counts.lines_checked + made_convert_lines);
}

TEST(SuggestionsApplied, FixWhatTheyWereMadeForAndLeaveNothingMoreToPropose) {
  for (const RuleCase& c : kRules) {
    SCOPED_TRACE(c.name);
    expect_applying_settles(inputs_of(c));
  }
  for (unsigned seed = 1; seed <= 300; ++seed) {
    // Names the seed in a failure's trace, so that the one failing input can be built again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_applying_settles(random_check_inputs(seed));
  }
}

// The readings are the check's: a configuration changed since the run is its fault.
TEST(Suggestions, AConfigurationChangedSinceTheRunIsAFault) {
  CompletedRun run(inputs_of(kRules.front()));
  // Replaced only after the run is complete, so its record describes the old contents. The new
  // line differs from `CONVERT=6,106` in one digit and has the same length, so the size alone
  // cannot reveal the change.
  run.files().add_file("C.CFG", configuration_of({"CONVERT=6,107"}));
  const std::optional<Fault> fault =
      fault_raised_by([&] { make_suggestions(run.record(), run.files()); });
  // Ends the test when no fault came, because the next line dereferences it.
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->message(), kFileChangedText);
}

}  // namespace
}  // namespace zambro
