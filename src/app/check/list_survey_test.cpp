#include "app/check/list_survey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/control_file_builder.h"
#include "testing/fault_testing.h"
#include "testing/file_from_disk.h"
#include "testing/memory_file_system.h"

namespace zambro {
namespace {

// The survey's own rules, on files no run read: nothing to hold them to.
const LineDigest kNothingRead;

// A number listed again: its previous listing's line and its own.
struct ListedTwice {
  ConferenceNumber number = 0;
  long earlier_line = 0;
  long later_line = 0;
  friend bool operator==(const ListedTwice&, const ListedTwice&) = default;
};

// What a reading handed over, beside what it found: every pair after the first, and the
// repeats among them.
struct Read : ListSurvey {
  std::vector<SurveyedConference> pairs;
  std::vector<ListedTwice> listed_twice;
};

Read read_all(FileSystem& files, const std::string& opened) {
  Read read;
  ListReading reading(files, opened, kNothingRead);
  bool first = true;
  while (const SurveyedConference* pair = reading.next_pair()) {
    EXPECT_EQ(pair->first, first);
    first = false;
    if (pair->earlier_line > 0) {
      read.listed_twice.push_back({*pair->value, pair->earlier_line, pair->line_number});
    }
    if (!pair->first) read.pairs.push_back(*pair);
  }
  static_cast<ListSurvey&>(read) = reading.survey();
  return read;
}

class ListSurveyTest : public testing::Test {
 protected:
  Read survey(const std::string& bytes) {
    files_.add_file("L.DAT", bytes);
    return read_all(files_, "L.DAT");
  }

  MemoryFileSystem files_;
};

// A count is whole only when it is plain digits with blanks around them; whatever it is, it
// covers as many pairs as the run read by it.
TEST_F(ListSurveyTest, CountIsWholeOnlyAsPlainDigitsAndCoversWhatTheRunRead) {
  struct CountCase {
    std::string count_line;
    std::optional<ConferenceNumber> count;
    long within;  // of the two pairs after the first
  };
  const CountCase cases[] = {
      {"2", 2, 2},      {" \t2 ", 2, 2},     {"02", 2, 2},     {"0", 0, 0},
      {"1", 1, 1},      {"2.0", {}, 2},      {"1.5", {}, 2},   {"+2", {}, 2},
      {"-1", {}, 0},    {"", {}, 0},         {"abc", {}, 0},   {"2 x", {}, 2},
      {"65536", {}, 2}, {"65535", 65535, 2}, {"1e999", {}, 0}, {"&H2", {}, 2},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.count_line);
    const Read s = survey(ControlFileBuilder({{"0", "Main"}, {"1", "One"}, {"2", "Two"}})
                              .count(c.count_line)
                              .bytes());
    EXPECT_EQ(s.count_line, c.count_line);
    EXPECT_EQ(s.count, c.count);
    EXPECT_EQ(s.pairs_within_count, c.within);
    ASSERT_EQ(s.pairs.size(), 3u);  // both conferences and WELCOME, NEWS
    EXPECT_EQ(s.pairs[0].within_count, c.within >= 1);
  }
}

TEST_F(ListSurveyTest, CountsThePairsTheFileHoldsAgainstTheCount) {
  struct TallyCase {
    const char* what;
    std::string bytes;
    long within;
    long after;
    bool fewer;
  };
  const TallyCase cases[] = {
      {"as the count says", ControlFileBuilder({{"0", "M"}, {"1", "A"}, {"2", "B"}}).bytes(), 2, 0,
       false},
      // The closing lines that the count makes the run read are no conferences.
      {"a count of 6 over 2 pairs",
       ControlFileBuilder({{"0", "M"}, {"1", "A"}, {"2", "B"}}).count("6").bytes(), 2, 0, true},
      // The pairs after the count end where the closing lines begin.
      {"a count of 1 over 3 pairs",
       ControlFileBuilder({{"0", "M"}, {"1", "A"}, {" 2 ", "B"}, {"3", "C"}}).count("1").bytes(), 1,
       2, false},
      {"a pair after the count that is no plain number ends them",
       ControlFileBuilder({{"0", "M"}, {"1", "A"}, {"2.0", "B"}, {"3", "C"}}).count("1").bytes(), 1,
       0, false},
      // A covered pair is counted as the run's table files it, plain or not.
      {"covered pairs with and without a number",
       ControlFileBuilder({{"0", "M"}, {"1.0", "A"}, {"Swap Meet", "B"}, {"3", "C"}}).bytes(), 2, 0,
       true},
      {"a count that covers nothing",
       ControlFileBuilder({{"0", "M"}, {"1", "A"}, {"2", "B"}}).count("abc").bytes(), 0, 2, false},
  };
  for (const TallyCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Read s = survey(c.bytes);
    EXPECT_EQ(s.pairs_within_count, c.within);
    EXPECT_EQ(s.pairs_after_count, c.after);
    EXPECT_EQ(s.holds_fewer_than_count(), c.fewer);
    // The pairs counted are the list's listings, and no others.
    EXPECT_EQ(std::count_if(s.pairs.begin(), s.pairs.end(),
                            [](const SurveyedConference& pair) { return pair.listed; }),
              c.within + c.after);
  }
}

TEST_F(ListSurveyTest, KeepsEveryPairWithItsLinesValueAndForm) {
  const Read s = survey(ControlFileBuilder({{"7", "Main Board"},
                                            {" 3 ", "Ham Radio  "},
                                            {"4.5", "Four"},
                                            {"&H10", "Sixteen"},
                                            {"Swap Meet", "Nothing"}})
                            .count("3")
                            .without_closing_lines()
                            .bytes());
  EXPECT_EQ(s.lines, 21);
  ASSERT_TRUE(s.first);
  EXPECT_EQ(s.first->line_number, 12);
  EXPECT_EQ(s.first->number_line, "7");
  EXPECT_EQ(s.first->name_line, "Main Board");
  EXPECT_EQ(s.first->value, 7);
  EXPECT_TRUE(s.first->plain);
  EXPECT_TRUE(s.first->listed);
  struct Expected {
    long line;
    std::string number_line;
    std::string name_line;
    std::optional<ConferenceNumber> value;
    bool plain;
    bool within;
    bool listed;
  };
  const std::vector<Expected> expected = {
      {14, " 3 ", "Ham Radio  ", 3, true, true, true},
      {16, "4.5", "Four", 4, false, true, true},  // the tables round half to even
      {18, "&H10", "Sixteen", 16, false, true, true},
      {20, "Swap Meet", "Nothing", {}, false, false, false},
  };
  ASSERT_EQ(s.pairs.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].line);
    EXPECT_EQ(s.pairs[i].line_number, expected[i].line);
    EXPECT_EQ(s.pairs[i].number_line, expected[i].number_line);
    EXPECT_EQ(s.pairs[i].name_line, expected[i].name_line);
    EXPECT_EQ(s.pairs[i].value, expected[i].value);
    EXPECT_EQ(s.pairs[i].plain, expected[i].plain);
    EXPECT_EQ(s.pairs[i].within_count, expected[i].within);
    EXPECT_EQ(s.pairs[i].listed, expected[i].listed);
  }
  EXPECT_FALSE(s.unfinished);
}

TEST_F(ListSurveyTest, TellsEveryNumberListedAgainWithItsPreviousLine) {
  struct TwiceCase {
    const char* what;
    std::string bytes;
    std::vector<ListedTwice> twice;
  };
  const TwiceCase cases[] = {
      {"within the count",
       ControlFileBuilder({{"0", "M"}, {"1", "A"}, {"2", "B"}, {"01", "C"}}).bytes(),
       {{1, 14, 18}}},
      {"the first conference again",
       ControlFileBuilder({{"1", "M"}, {"1", "A"}}).bytes(),
       {{1, 12, 14}}},
      {"after the count's end",
       ControlFileBuilder({{"0", "M"}, {"5", "A"}, {"5", "B"}}).count("1").bytes(),
       {{5, 14, 16}}},
      {"three times",
       ControlFileBuilder({{"0", "M"}, {"9", "A"}, {"9", "B"}, {"9", "C"}}).bytes(),
       {{9, 14, 16}, {9, 16, 18}}},
      // A number the tables would file, out of the count's reach and after a line that ends
      // the pairs, is a closing line, not a listing.
      {"not a listing",
       ControlFileBuilder({{"0", "M"}, {"1", "A"}})
           .closing_lines({"HELLO", "NEWS", "1", "X"})
           .bytes(),
       {}},
  };
  for (const TwiceCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(survey(c.bytes).listed_twice, c.twice);
  }
}

TEST_F(ListSurveyTest, AFileThatEndsEarlyIsToldNotAFault) {
  const std::string whole =
      ControlFileBuilder({{"0", "Main"}, {"1", "One"}}).without_closing_lines().bytes();
  const auto first_lines = [&](int lines) {
    std::size_t end = 0;
    for (int i = 0; i < lines; ++i) end = whole.find("\r\n", end) + 2;
    return whole.substr(0, end);
  };
  const Read before_count = survey(first_lines(10));
  EXPECT_EQ(before_count.lines, 10);
  EXPECT_FALSE(before_count.count_line);
  EXPECT_FALSE(before_count.first);

  const Read only_line_12 = survey(first_lines(12));
  EXPECT_EQ(only_line_12.count_line, "1");
  EXPECT_FALSE(only_line_12.first);
  ASSERT_TRUE(only_line_12.unfinished);
  EXPECT_EQ(only_line_12.unfinished->line_number, 12);
  EXPECT_EQ(only_line_12.unfinished->number_line, "0");

  const Read inside_pair = survey(first_lines(14));
  ASSERT_TRUE(inside_pair.unfinished);
  EXPECT_EQ(inside_pair.unfinished->line_number, 14);
  EXPECT_TRUE(inside_pair.pairs.empty());
  EXPECT_TRUE(inside_pair.holds_fewer_than_count());
}

// The file is opened by the native path as the run opened it, and its faults name it.
TEST_F(ListSurveyTest, ReadsTheOpenedPathAndItsFaultsNameIt) {
  files_.add_file("bbs/Local.DAT", ControlFileBuilder({{"0", "Main"}, {"1", "One"}}).bytes());
  EXPECT_EQ(survey_list(files_, "bbs/Local.DAT", kNothingRead).pairs_within_count, 1);
  EXPECT_EQ(files_.open_streams(), 0);
  // No lookup by case: the path opened is the path read.
  const auto missing = fault_raised_by([&] { survey_list(files_, "bbs/LOCAL.DAT", kNothingRead); });
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->file(), "bbs/LOCAL.DAT");

  // A bad stretch clear of the bytes at either end that tell whether the file is a packet, so
  // that the line reader meets it, at the start of line 2.
  const std::string long_line(5000, 'B');
  const std::vector<std::string> closing(20, long_line);
  files_.add_file("bbs/Broken.DAT", ControlFileBuilder({{"0", "Main"}, {"1", "One"}})
                                        .bbs_name(long_line)
                                        .closing_lines(closing)
                                        .bytes());
  files_.fail_read_of("bbs/Broken.DAT", "Device I/O error", long_line.size() + 2, 1);
  files_.set_read_size(1);
  const auto broken = fault_raised_by([&] { survey_list(files_, "bbs/Broken.DAT", kNothingRead); });
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->message(), "Device I/O error");
  EXPECT_EQ(broken->file(), "bbs/Broken.DAT");
  EXPECT_EQ(broken->line(), 2);
  EXPECT_EQ(files_.open_streams(), 0);
}

// The real lists, as SOURCES.md describes them, read from beside the repository.
struct SampleCase {
  const char* file;
  long lines;
  std::optional<std::string> count_line;
  std::optional<ConferenceNumber> count;
  std::optional<std::pair<std::string, std::string>> first;  // its number and name line
  long within;
  long after;
  bool fewer;
  long unfinished_line;  // 0: the file ends after a whole pair
};

const SampleCase kSamples[] = {
    {"dove-net-numbers-above-1000.dat",
     20,
     "2",
     2,
     {{"2001", "DOVE-Net General"}},
     2,
     0,
     false,
     20},
    // A count of 1 over no conference after the first: HELLO and NEWS stand where it is due.
    {"example-lf-no-final-newline.dat", 16, "1", 1, {{"0", "Main Board"}}, 0, 0, true, 16},
    {"pcboard-one-conference-cp437.dat", 16, "0", 0, {{"0", "Main Board"}}, 0, 0, false, 16},
    {"pyqwk-lf-five-conferences.dat", 25, "4", 4, {{"1", "General Mess"}}, 4, 0, false, 0},
    {"qwkgen-ansi-demo-no-numbers.dat",
     13,
     "0",
     0,
     {{"Main Board", "WELCOME.ANS"}},
     0,
     0,
     false,
     0},
    {"qwkgen-demo1-no-numbers.dat", 12, "0", 0, {}, 0, 0, false, 12},
    {"qwkgen-multicnf-no-numbers.dat",
     13,
     "1",
     1,
     {{"Main Board", "General Discussion"}},
     0,
     0,
     true,
     0},
    {"vision3-testbbs-long-name.dat", 18, "1", 1, {{"1", "General Discussion"}}, 1, 0, false, 18},
    {"vision3-two-conferences.dat", 18, "1", 1, {{"0", "Email"}}, 1, 0, false, 18},
};

class SampleListSurvey : public testing::TestWithParam<SampleCase> {};

TEST_P(SampleListSurvey, ReadsTheRealListAsItIs) {
  const std::filesystem::path samples = ZAMBRO_SAMPLES_DIR;
  if (!std::filesystem::is_directory(samples)) {
    if (std::getenv("CI") != nullptr) FAIL() << "CI is set and the sample lists are missing";
    GTEST_SKIP() << "no sample lists beside the repository";
  }
  const SampleCase& c = GetParam();
  MemoryFileSystem files;
  add_file_from_disk(files, samples / c.file, c.file);
  const Read s = read_all(files, c.file);
  EXPECT_EQ(s.lines, c.lines);
  EXPECT_EQ(s.count_line, c.count_line);
  EXPECT_EQ(s.count, c.count);
  ASSERT_EQ(s.first.has_value(), c.first.has_value());
  if (c.first) {
    EXPECT_EQ(s.first->number_line, c.first->first);
    EXPECT_EQ(s.first->name_line, c.first->second);
  }
  EXPECT_EQ(s.pairs_within_count, c.within);
  EXPECT_EQ(s.pairs_after_count, c.after);
  EXPECT_EQ(s.holds_fewer_than_count(), c.fewer);
  EXPECT_TRUE(s.listed_twice.empty());
  EXPECT_EQ(s.unfinished ? s.unfinished->line_number : 0, c.unfinished_line);
}

// The file's name, as a test name takes it.
std::string sample_name(const testing::TestParamInfo<SampleCase>& param) {
  std::string name = param.param.file;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleListSurvey, testing::ValuesIn(kSamples), sample_name);

}  // namespace
}  // namespace zambro
