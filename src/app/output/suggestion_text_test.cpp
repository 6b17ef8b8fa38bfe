/*
 * Runs the whole chain for each case: builders make two control files and a configuration, a
 * completed run reads them, make_suggestions proposes changes, and suggestion_reason words them.
 * The expected lists therefore fix which changes are proposed, and in what order, as well as their
 * text.
 */
#include "app/output/suggestion_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/check/suggestions.h"
#include "testing/completed_run.h"
#include "testing/configuration_builder.h"
#include "testing/control_file_builder.h"

namespace zambro {
namespace {

// The reasons of every suggestion on the lists, each line of `lines` as it stands.
std::vector<std::string> reasons(const std::string& local, const std::string& host,
                                 const std::vector<std::string>& lines) {
  ConfigurationBuilder config;
  for (const std::string& line : lines) config.line(line);
  CompletedRun run({local, host, config.bytes()});
  std::vector<std::string> out;
  for (const Suggestion& s : make_suggestions(run.record(), run.files())) {
    // The record is the one the suggestions were made from, as suggestion_reason requires.
    out.push_back(suggestion_reason(s, run.record()));
  }
  return out;
}

// Names pair up despite small differences: "Fishing" with "fishing", and "For Sale " with "For
// Sale". The blanks around 7 are there to be trimmed, and the control byte in 8 must survive.
const std::string kLocal = ControlFileBuilder({{"0", "Main Board"},
                                               {"5", "Fishing"},
                                               {"6", "For Sale "},
                                               {" 7 ", "Recipes"},
                                               {"8", "Ham \x01 Radio"}})
                               .bytes();
// The number 0121 matches the 121 of a CONVERT line, yet is shown with its zero.
const std::string kHost = ControlFileBuilder({{"0", "Main Board"},
                                              {"105", "Boats"},
                                              {"106", "Buy & Sell"},
                                              {"118", "Ham \x01 Radio"},
                                              {"119", "fishing"},
                                              {"120", "For Sale"},
                                              {"0121", "Recipes"}})
                              .bytes();

// First, 6 points to the wrong host conference and 5 to an unlisted one; the correct lines for 7
// and 8 yield nothing. Then 7 and 8 have no line at all, so two additions follow. Main Board, 0 on
// both lists, is never proposed.
TEST(SuggestionReason, SaysWhatIsWrongAndWhatTheChangeMakesOfIt) {
  EXPECT_EQ(
      reasons(kLocal, kHost, {"CONVERT=6,106", "CONVERT=5,130", "CONVERT=7,121", "CONVERT=8,118"}),
      (std::vector<std::string>{
          R"(host 106 "Buy & Sell" -> 120 "For Sale", the host conference of the local name)",
          R"(host 130 (not listed) -> 119 "fishing", the host conference of the local name)"}));
  // The names as the list holds them: the number line trimmed, the name's bytes kept.
  EXPECT_EQ(reasons(kLocal, kHost, {"CONVERT=5,119", "CONVERT=6,120"}),
            (std::vector<std::string>{
                R"(local 7 "Recipes" and host 0121 "Recipes" are paired by no CONVERT line)",
                "local 8 \"Ham \x01 Radio\" and host 118 \"Ham \x01 Radio\" are paired by no "
                "CONVERT line"}));
}

// One line has the wrong case, one a leading tab, one both faults. The last names 1 and 101, which
// neither list holds, and still gets only the near miss words. A near miss that also names the
// wrong host, 105 for 119, gets both parts in one reason.
TEST(SuggestionReason, TellsWhatKeptTheReportFromReadingANearMiss) {
  EXPECT_EQ(reasons(kLocal, kHost,
                    {"CONVERT=7,121", "CONVERT=8,118", "convert=5,119", "\tCONVERT=6,120",
                     "  conVert=1,101"}),
            (std::vector<std::string>{
                R"("convert" in capitals, so that the report reads the line)",
                "CONVERT at the start of the line, so that the report reads it",
                R"("conVert" in capitals at the start of the line, so that the report reads it)"}));
  EXPECT_EQ(
      reasons(kLocal, kHost, {"CONVERT=6,120", "CONVERT=7,121", "CONVERT=8,118", " Convert=5,105"}),
      (std::vector<std::string>{
          R"("Convert" in capitals at the start of the line, so that the report reads it; )"
          R"(host 105 "Boats" -> 119 "fishing", the host conference of the local name)"}));
}

}  // namespace
}  // namespace zambro
