#include "app/run/conference_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>

namespace zambro {
namespace {

using Lines = std::pair<std::string, std::string>;

void expect_same(const ConferenceTable& table, const std::map<ConferenceNumber, Lines>& expected) {
  std::vector<ConferenceNumber> numbers;
  for (const auto& [number, lines] : expected) {
    numbers.push_back(number);
    const std::optional<ConferenceEntry> entry = table.find(number);
    ASSERT_TRUE(entry) << number;
    EXPECT_EQ(entry->number_line, lines.first) << number;
    EXPECT_EQ(entry->name_line, lines.second) << number;
  }
  EXPECT_EQ(table.numbers(), numbers);
}

// Lists that repeat numbers, with lines growing and shrinking: the later entry wins, and the
// lines of replaced entries are dropped as the table goes, so every entry reads back whole.
TEST(ConferenceTable, KeepsTheLaterEntryOfARepeatedNumberAndEveryOtherAsStored) {
  std::mt19937 random(14);
  ConferenceTable table;
  std::map<ConferenceNumber, Lines> expected;
  for (int i = 0; i < 20000; ++i) {
    const auto number =
        static_cast<ConferenceNumber>(random() % 50 == 0 ? random() : random() % 40);
    Lines lines{std::to_string(number) + std::string(random() % 4, ' '),
                std::string(random() % 300, static_cast<char>('A' + i % 26))};
    table.store(number, {lines.first, lines.second});
    expected[number] = std::move(lines);
    if (i % 997 == 0) expect_same(table, expected);
  }
  expect_same(table, expected);
}

TEST(ConferenceTable, EmptyLinesAndTheEdgesOfTheRange) {
  ConferenceTable table;
  table.store(0, {"", ""});
  table.store(65535, {"65535", std::string(32767, '\xDB')});
  expect_same(table, {{0, {"", ""}}, {65535, {"65535", std::string(32767, '\xDB')}}});
  EXPECT_FALSE(table.find(1));
}

}  // namespace
}  // namespace zambro
