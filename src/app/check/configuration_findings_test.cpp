/*
 * Pins the exact wording of two configuration finding texts, so a changed word or quote mark fails
 * here. The flaw cases parse a line and pass both the reading and the line to flaw_text, with and
 * without a quote limit. The no-CONVERT-lines cases pass line numbers and a total directly, with
 * no file behind them.
 */
#include "app/check/configuration_findings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zambro {
namespace {

std::string flaw_text_of(std::string_view line) {
  return flaw_text(parse_convert_line(line), line);
}

TEST(ConfigurationFindings, FlawTextQuotesTheFieldItBlames) {
  struct TextCase {
    std::string_view line;
    std::string_view text;
  };
  const TextCase cases[] = {
      {"CONVERT= 1.5 ,101", "the local field \"1.5\" is not a plain whole number"},
      {"CONVERT=5,\t70000 ;x", "the host field \"70000\" is outside 0 to 65,535"},
      {"CONVERT=,109", "the local field is empty"},
      {"CONVERT 5,105", "no \"=\" after CONVERT"},
      {"CONVERT 5=105", "text between CONVERT and the \"=\""},
      {"CONVERTX=", "a letter or digit follows the word CONVERT"},
      {"CONVERT=5", "no \",\" and host field after the local field"},
      {"CONVERT=5,105,7", "a \",\" after the host field"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(flaw_text_of(c.line), c.text) << c.line;
  // A field as long as a line is quoted whole, or cut at the limit.
  const std::string long_field = "CONVERT=" + std::string(32000, 'x') + ",1";
  // The expected size is the fixed words around an empty quote plus the 32000 characters, so the
  // default limit cuts nothing.
  EXPECT_EQ(flaw_text_of(long_field).size(),
            std::string("the local field \"\" is not a plain whole number").size() + 32000);
  EXPECT_EQ(flaw_text(parse_convert_line(long_field), long_field, 5),
            "the local field \"xxxxx...\" is not a plain whole number");
}

TEST(ConfigurationFindings, NoConvertLinesNamesTheFirstNearMissesAndCountsTheRest) {
  EXPECT_EQ(no_convert_lines_text({}, 0), "no CONVERT lines");
  const std::vector<long> one = {7};
  EXPECT_EQ(no_convert_lines_text(one, 1),
            "no CONVERT lines (line 7 starts with \"convert\" in another case or after blanks)");
  // The second argument is the total, not the remainder: 5 misses with 2 named leave "3 more".
  const std::vector<long> named = {3, 9};
  EXPECT_EQ(no_convert_lines_text(named, 5),
            "no CONVERT lines (lines 3, 9 and 3 more start with \"convert\" in another case or "
            "after blanks)");
}

}  // namespace
}  // namespace zambro
