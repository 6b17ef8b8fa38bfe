#include "app/check/convert_line_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zambro {
namespace {

constexpr SideNumber kFirst = 7;
constexpr SideNumber kSecond = 65536 + 7;  // the host conference of the same number
constexpr SideNumber kThird = 300;

std::vector<long> lines_of(const ConvertLineLists& lists, SideNumber conference) {
  std::vector<long> lines;
  lists.visit(conference, [&](long line) { lines.push_back(line); });
  return lines;
}

struct ListCase {
  std::string name;
  std::vector<long> lines;
};

class LineListRoundTrip : public testing::TestWithParam<ListCase> {};

// Whatever the steps between the lines (one, equal runs, runs broken off, steps past any
// variable-length number's first bytes), the list hands back the lines it took.
TEST_P(LineListRoundTrip, HandsBackTheLinesItTook) {
  ConvertLineLists lists(1 << 20);
  lists.begin_gathering();
  for (const long line : GetParam().lines) lists.add(kFirst, line);
  ASSERT_TRUE(lists.holds(kFirst));
  EXPECT_EQ(lines_of(lists, kFirst), GetParam().lines);
}

// Many lines in steps of every size, so that the codes cross chunks: steps of 1 to 1,000 in no
// order, then runs of a step repeated, then steps of millions.
std::vector<long> mixed_lines() {
  std::vector<long> lines;
  long line = 0;
  for (long i = 1; i <= 3000; ++i) lines.push_back(line += 1 + i * 7919 % 1000);
  for (long i = 1; i <= 3000; ++i) lines.push_back(line += i < 1500 ? 3 : 40);
  for (long i = 1; i <= 50; ++i) lines.push_back(line += i * 1000003);
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LineListRoundTrip,
    testing::Values(ListCase{"one_line", {1}}, ListCase{"equal_steps", {4, 8, 12, 16, 20}},
                    ListCase{"runs_broken_off", {3, 4, 5, 9, 13, 17, 18, 200, 201, 202}},
                    ListCase{"every_step_new", {2, 5, 11, 23, 47, 95}},
                    ListCase{"far_apart", {127, 128, 16511, 16512, 2000000000L, 2000000001L}},
                    ListCase{"mixed", mixed_lines()}),
    [](const testing::TestParamInfo<ListCase>& c) { return c.param.name; });

// Lists taken in turns, as a reading of a file in which two conferences alternate; only b's
// when a's finding is written already.
void add_alternating(ConvertLineLists& lists, SideNumber a, SideNumber b, bool with_a = true) {
  for (long line = 1; line <= 400; ++line) {
    if (line % 2 == 0) {
      lists.add(b, line * 3 + line * line % 7);
    } else if (with_a) {
      lists.add(a, line * 3 + line * line % 7);
    }
  }
}

// With too little room the list begun last goes: what stays is every line of the lists begun
// first, and a later reading gathers the rest.
TEST(ConvertLineLists, KeepsTheListsBegunFirstWithinItsBudget) {
  ConvertLineLists roomy(1 << 20);
  roomy.begin_gathering();
  add_alternating(roomy, kFirst, kSecond);
  const std::vector<long> first = lines_of(roomy, kFirst);
  const std::vector<long> second = lines_of(roomy, kSecond);

  // Room for about one of the two lists.
  ConvertLineLists lists(roomy.bytes_held() * 3 / 5);
  lists.begin_gathering();
  add_alternating(lists, kFirst, kSecond);
  lists.add(kThird, 900);  // begun after a list was dropped: not begun at all
  ASSERT_TRUE(lists.holds(kFirst));
  EXPECT_FALSE(lists.holds(kSecond));
  EXPECT_FALSE(lists.holds(kThird));
  EXPECT_EQ(lines_of(lists, kFirst), first);

  lists.drop(kFirst);
  EXPECT_FALSE(lists.holds(kFirst));
  lists.begin_gathering();
  add_alternating(lists, kFirst, kSecond, /*with_a=*/false);
  ASSERT_TRUE(lists.holds(kSecond));
  EXPECT_EQ(lines_of(lists, kSecond), second);
}

// A list a reading gathered whole takes no lines in the next one, which gathers the lists after.

TEST(ConvertLineLists, LeavesAListWholeFromAnEarlierReading) {
  ConvertLineLists lists(1 << 20);
  lists.begin_gathering();
  lists.add(kFirst, 5);
  lists.add(kFirst, 9);
  lists.begin_gathering();
  lists.add(kFirst, 5);
  lists.add(kSecond, 6);
  EXPECT_EQ(lines_of(lists, kFirst), (std::vector<long>{5, 9}));
  EXPECT_EQ(lines_of(lists, kSecond), (std::vector<long>{6}));
}

TEST(ConvertLineLists, HoldsNothingWithoutRoom) {
  ConvertLineLists lists(0);
  lists.begin_gathering();
  lists.add(kFirst, 5);
  EXPECT_FALSE(lists.holds(kFirst));
  EXPECT_EQ(lists.bytes_held(), 0u);
}

}  // namespace
}  // namespace zambro
