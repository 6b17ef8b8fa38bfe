/*
 * Checks matches_wildcards against a table of patterns and names, covering where a "*" must give
 * way and take more, what counts as one character for "?", and which letters have a case.
 */
#include "files/wildcard_pattern.h"

#include <gtest/gtest.h>

namespace zambro {
namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// For "*ab" on "aaab" the star first takes nothing; "b" then fails on the second "a", so the star
// takes one letter more, and again, until "ab" meets the last two.
const MatchCase kMatchCases[] = {
    {"*.DAT", "control.dat", true},
    {"*.DAT", "CONTROL.DAT.bak", false},
    {"*.DAT", ".dat", true},
    {"CONTROL.DA?", "Control.Dat", true},
    {"CONTROL.DA?", "CONTROL.DA", false},
    {"CONTROL.DA?", "CONTROL.DATA", false},
    {"?", "\xC3\xA9", true},  // one letter é on disk
    {"??", "\xC3\xA9", false},
    {"caf?.txt", "caf\xE2\x95\x90.txt", true},  // a three-byte character
    {"a*b*c", "aXXbYYc", true},
    {"a*b*c", "aXXbYY", false},
    {"*ab", "aaab", true},
    {"*a*a", "banana", true},
    {"*", "anything at all", true},
    {"*?", "x", true},
    {"x*", "x", true},
    {"exact", "EXACT", true},
    {"exact", "exactly", false},
    {"\xC3\xA9", "\xC3\x89", false},  // only ASCII letters have a case
};

TEST(WildcardPattern, MatchesLikeDosIgnoringAsciiCase) {
  for (const MatchCase& c : kMatchCases) {
    EXPECT_EQ(matches_wildcards(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

}  // namespace
}  // namespace zambro
