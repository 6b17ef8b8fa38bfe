/*
 * Runs use_colour over a table of options and facts, and compares each answer with the one the
 * case expects. No environment or terminal is touched, as the facts are plain values.
 */
#include "app/output/colour_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace zambro {
namespace {

struct ColourCase {
  const char* name;
  ColourWhen when;
  ColourFacts facts;
  bool coloured;
};
// Makes GoogleTest name the failing case instead of dumping its bytes.
void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << c.name;
}

class ColourChoice : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourChoice, FollowsTheOptionTheEnvironmentAndTheStream) {
  EXPECT_EQ(use_colour(GetParam().when, GetParam().facts), GetParam().coloured);
}

constexpr ColourWhen kAuto = ColourWhen::kAuto;
constexpr ColourWhen kAlways = ColourWhen::kAlways;
constexpr ColourWhen kNever = ColourWhen::kNever;
// Unset is not the same as "": the cases need both.
constexpr std::optional<std::string_view> kUnset = std::nullopt;

// AutoOnATerminal is the base: each other auto case changes one fact of it, so a failure points to
// the test for that fact. The always and never cases set facts that would decide the other way
// under auto.
INSTANTIATE_TEST_SUITE_P(
    Choices, ColourChoice,
    testing::Values(ColourCase{"AutoOnATerminal", kAuto, {kUnset, "xterm", true}, true},
                    ColourCase{"AutoOnAPipe", kAuto, {kUnset, "xterm", false}, false},
                    ColourCase{"AutoWithNoColor", kAuto, {"1", "xterm", true}, false},
                    ColourCase{"AutoWithAnEmptyNoColor", kAuto, {"", "xterm", true}, true},
                    ColourCase{"AutoOnADumbTerminal", kAuto, {kUnset, "dumb", true}, false},
                    ColourCase{"AutoWithAnEmptyTerm", kAuto, {kUnset, "", true}, false},
                    ColourCase{"AutoWithTermUnset", kAuto, {kUnset, kUnset, true}, false},
                    ColourCase{"AlwaysOnAPipe", kAlways, {kUnset, kUnset, false}, true},
                    ColourCase{"AlwaysOverridesNoColor", kAlways, {"1", "dumb", true}, true},
                    ColourCase{"NeverOnATerminal", kNever, {kUnset, "xterm", true}, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace zambro
