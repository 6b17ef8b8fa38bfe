/*
 * Checks how the bytes of a control file become a conference list. The tests write bytes to a
 * scratch CONTROL.DAT and run two passes in the order they need: read_conference_count fetches the
 * count line as text, then load_conference_list takes that text and fills the list. They then look
 * at the first pair, the table of later pairs and the faults raised. The last test runs the same
 * two passes over sample files on disk.
 */
#include "app/control_file_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/conference_number.h"
#include "app/scratch_directory.h"
#include "host/posix_file_system.h"
#include "testing/fault_testing.h"

namespace zambro {
namespace {

class ControlFileReader : public testing::Test {
 protected:
  // Runs both passes on bytes. The list is emptied only after the count has been read, so when
  // that first pass faults, list and opened still hold what an earlier load left.
  void load(const std::string& bytes) {
    scratch.write("CONTROL.DAT", bytes);
    count = read_conference_count(channels, "CONTROL.DAT");
    list = ConferenceList();
    opened = load_conference_list(channels, "CONTROL.DAT", count, list);
  }
  std::vector<ConferenceNumber> stored() const { return list.table.numbers(); }
  // The name line, respectively number line, stored under n; "-" when none is.
  std::string name(ConferenceNumber n) const {
    const ConferenceEntry* entry = list.table.find(n);
    return entry ? entry->name_line : "-";
  }
  std::string number_line(ConferenceNumber n) const {
    const ConferenceEntry* entry = list.table.find(n);
    return entry ? entry->number_line : "-";
  }
  // A fault leaves channel 1 open, as it is when the run ends; the next case starts afresh.
  std::optional<Fault> load_fault(const std::string& bytes) {
    auto fault = fault_raised_by([&] { load(bytes); });
    channels.close_all();
    return fault;
  }

  ScratchDirectory scratch;
  PosixFileSystem files;
  Channels channels{files};
  std::string count;
  ConferenceList list;
  std::string opened;
};

// The count covers the pairs after the first: with a count of 3, four pairs are read and only 1, 2
// and 3 reach the table.
TEST_F(ControlFileReader, KeepsTheFirstPairApartAndStoresEveryOtherAsRead) {
  load(control_file("3", {{" 0 ", "Main Board "}, {"1", "One"}, {"2", "Two"}, {"3", "Three"}}));
  EXPECT_EQ(count, "3");
  EXPECT_EQ(list.first.number_line, " 0 ");
  EXPECT_EQ(list.first.name_line, "Main Board ");
  EXPECT_FALSE(list.table.contains(0));
  EXPECT_EQ(name(1), "One");
  EXPECT_EQ(number_line(3), "3");
  EXPECT_EQ(stored(), (std::vector<ConferenceNumber>{1, 2, 3}));
  EXPECT_EQ(opened, "CONTROL.DAT");
}

TEST_F(ControlFileReader, TheOpenedPathIsTheFileFoundWithoutRegardToCase) {
  scratch.write("CONTROL.DAT", control_file("0", {{"0", "Main"}}));
  EXPECT_EQ(load_conference_list(channels, "control.dat", "0", list), "CONTROL.DAT");
}

TEST_F(ControlFileReader, CountLineIsKeptAsReadAndCountsAsItsNumber) {
  load(control_file(" 3 conferences",
                    {{"0", "Main"}, {"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}}));
  EXPECT_EQ(count, " 3 conferences");
  EXPECT_EQ(stored(), (std::vector<ConferenceNumber>{1, 2, 3}));
}

// "1 2" counts as 12, so of the 13 pairs after the first the last stays out.
TEST_F(ControlFileReader, BlanksInsideTheCountAreIgnored) {
  std::initializer_list<std::pair<std::string_view, std::string_view>> pairs = {
      {"0", "M"}, {"1", "A"}, {"2", "B"}, {"3", "C"},  {"4", "D"},  {"5", "E"},  {"6", "F"},
      {"7", "G"}, {"8", "H"}, {"9", "I"}, {"10", "J"}, {"11", "K"}, {"12", "L"}, {"13", "N"}};
  load(control_file("1 2", pairs));
  EXPECT_EQ(stored().size(), 12u);
  EXPECT_FALSE(list.table.contains(13));
}

// The key is the parsed value while the entry keeps the text: " 8" is found under 8, and "5.0"
// falls on the same key as "5" and replaces it.
TEST_F(ControlFileReader, NumberLinesAreStoredAsReadAndIndexedByTheirValue) {
  load(control_file(
      "4", {{"0", "Main"}, {"7", "Seven"}, {" 8", "Eight"}, {"5", "Five"}, {"5.0", "Again"}}));
  EXPECT_EQ(number_line(7), "7");
  EXPECT_EQ(number_line(8), " 8");
  EXPECT_EQ(name(5), "Again");  // a number listed twice keeps the later pair
  EXPECT_EQ(number_line(5), "5.0");
}

TEST_F(ControlFileReader, NamesAreKeptAsReadWhateverTheirLength) {
  load(control_file("4", {{"0", "Main"},
                          {"1", ""},
                          {"2", "Exactly 15 char"},
                          {"3", "General Discussion"},
                          {"4", " Blanks\t\x01\xB0  "}}));
  EXPECT_EQ(name(1), "");
  EXPECT_EQ(name(2), "Exactly 15 char");
  EXPECT_EQ(name(3), "General Discussion");  // kept whole instead of ending the run
  EXPECT_EQ(name(4), " Blanks\t\x01\xB0  ");
}

TEST_F(ControlFileReader, CountOfZeroReadsNoPair) {
  load(control_file("0", {{"0", "Main Board"}}));
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(list.first.name_line, "Main Board");
  load(control_file("none", {{"0", "Main Board"}}));
  EXPECT_TRUE(stored().empty());
}

// 65535 is the highest number stored here. The pairs numbered 65536, -1, Name and 1E400 are passed
// over without a fault, yet still use up a place in the count: 6 pairs are read and 2 kept.
TEST_F(ControlFileReader, LargeAndUnusableConferenceNumbers) {
  load(control_file("6", {{"0", "Main"},
                          {"2001", "DOVE-Net"},
                          {"65535", "Top"},
                          {"65536", "Too big"},
                          {"-1", "Negative"},
                          {"Name", "Not a number"},
                          {"1E400", "Overflow"}}));
  EXPECT_EQ(stored(), (std::vector<ConferenceNumber>{2001, 65535}));
}

TEST_F(ControlFileReader, CountLargerThanThePairsReadsOnToTheEnd) {
  // After the last pair the welcome, news and goodbye lines are taken as one and a half pairs.
  const auto fault = load_fault(control_file("9", {{"0", "Main"}, {"1", "One"}}));
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->message(), "Input past end of file");
  // Four lines follow the last pair here, the three closing ones and EXTRA, which make two whole
  // pairs; the file ends between pairs, and that raises no fault.
  const auto even =
      load_fault(control_file("9", {{"0", "Main"}, {"1", "One"}, {"2", "Two"}}) + "EXTRA\r\n");
  EXPECT_FALSE(even) << even->message();
}

TEST_F(ControlFileReader, ACountThatToNumberRefusesFaultsOnlyWhenAPairFollows) {
  const std::string whole = control_file("1E400", {{"0", "Main"}, {"1", "One"}});
  // Cut by content, not by line number: dropping everything from the second pair on leaves ten
  // leading lines, the count and the first pair, 10 + 1 + 2 = 13. Cutting again at Main takes away
  // the first pair's name line as well, leaving 12.
  const std::string thirteen_lines = whole.substr(0, whole.find("1\r\nOne"));
  const std::string twelve_lines = thirteen_lines.substr(0, thirteen_lines.find("Main"));
  struct Case {
    const char* label;
    std::string bytes;
    const char* fault;  // nullptr: the list loads, empty
  } const cases[] = {
      {"no pair after the first", thirteen_lines, nullptr},
      {"the first pair cut short", twelve_lines, "Input past end of file"},
      {"a pair follows", whole, "Overflow"},
      {"a type mark the count does not suit, a pair following",
       control_file("1.5%", {{"0", "Main"}, {"1", "One"}}), "Type mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto fault = load_fault(c.bytes);
    if (c.fault == nullptr) {
      EXPECT_FALSE(fault) << fault->message();
      EXPECT_TRUE(stored().empty());
    } else {
      ASSERT_TRUE(fault);
      EXPECT_EQ(fault->message(), c.fault);
    }
  }
}

TEST_F(ControlFileReader, FilesThatEndEarly) {
  for (const std::string& bytes : {std::string(), std::string("1\r\n2\r\n3\r\n"),
                                   std::string("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n2\n0\n")}) {
    const auto fault = load_fault(bytes);
    ASSERT_TRUE(fault) << bytes;
    EXPECT_EQ(fault->message(), "Input past end of file");
  }
}

TEST_F(ControlFileReader, LineFeedOnlyFilesAndCtrlZ) {
  load(control_file("1", {{"0", "Main"}, {"1", "One"}}, "\n"));
  EXPECT_EQ(name(1), "One");
  std::string with_eof = control_file("5", {{"0", "Main"}, {"1", "One"}});
  with_eof.resize(with_eof.find("WELCOME"));
  // The byte 1A ends the text although the count asks for 5, so pair 2 behind it is not stored; as
  // the text ends between pairs, the load raises no fault. The literals are kept apart because
  // \x1A2 would be read as a single hex escape.
  load(with_eof +
       "\x1A"
       "2\r\nTwo\r\n");
  EXPECT_EQ(stored(), (std::vector<ConferenceNumber>{1}));
}

TEST_F(ControlFileReader, ChannelIsFreeAfterBothPasses) {
  load(control_file("1", {{"0", "Main"}, {"1", "One"}}));
  EXPECT_NO_THROW(channels.open_for_reading("CONTROL.DAT", kControlChannel));
}

std::filesystem::path samples() {
  return ZAMBRO_SAMPLES_DIR;
}

TEST_F(ControlFileReader, RealListsLoadOrEndWithAClearMessage) {
  if (!std::filesystem::is_directory(samples())) {
    // On a developer's machine the samples may be missing; a CI run must not pass without them.
    if (std::getenv("CI") != nullptr)
      FAIL() << "CI is set and the sample lists are missing: " << samples();
    GTEST_SKIP() << "no sample lists beside the repository";
  }
  struct Expected {
    std::string file;
    std::vector<ConferenceNumber> numbers;  // empty: a clear fault is acceptable
  };
  // A 0 among the numbers means that a pair after the first carries it, since the first pair
  // itself is kept out of the table.
  const std::vector<Expected> expected = {
      {"pcboard-one-conference-cp437.dat", {}},
      {"pyqwk-lf-five-conferences.dat", {2, 3, 4, 5}},
      {"vision3-testbbs-long-name.dat", {0}},
      {"vision3-two-conferences.dat", {1}},
      {"dove-net-numbers-above-1000.dat", {2002, 2006}},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    ConferenceList sample;
    const std::string path = (samples() / e.file).string();
    const std::string c = read_conference_count(channels, path);
    load_conference_list(channels, path, c, sample);
    EXPECT_EQ(sample.table.numbers(), e.numbers);
  }
  // Samples without an expectation above are read too; the only fault accepted from them is a file
  // that ends too early.
  for (const auto& entry : std::filesystem::directory_iterator(samples())) {
    if (entry.path().extension() != ".dat") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ConferenceList sample;
    const auto fault = fault_raised_by([&] {
      const std::string c = read_conference_count(channels, entry.path().string());
      load_conference_list(channels, entry.path().string(), c, sample);
    });
    channels.close_all();
    if (fault) {
      EXPECT_EQ(fault->message(), "Input past end of file");
    }
    // Checked after a fault as well, which is why sample is declared outside the lambda: whatever
    // reached the table must parse back to the number it is stored under.
    for (ConferenceNumber number : sample.table.numbers()) {
      EXPECT_EQ(conference_number(sample.table.find(number)->number_line), number);
    }
  }
}

}  // namespace
}  // namespace zambro
