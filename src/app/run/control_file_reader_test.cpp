/*
 * Checks the two-pass reading of a conference list against files held in memory: which pairs are
 * stored and under what number, how the count text limits them, and what fault a short or unusable
 * list raises. Most cases build a list's bytes and hand them to load(), which runs the passes in
 * the order a caller must: the count line first, then the conferences with that text. The results
 * stay in the fixture's members for the assertions. The last case reads sample lists from disk
 * instead, with a list of its own for each file.
 */
#include "app/run/control_file_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/run/conference_number.h"
#include "testing/control_file_builder.h"
#include "testing/fault_testing.h"
#include "testing/file_from_disk.h"
#include "testing/memory_file_system.h"

namespace zambro {
namespace {

// load() lets a fault pass through to the test, while load_fault() catches it and closes the
// channels, so that one test can run several failing lists in turn.
class ControlFileReader : public testing::Test {
 protected:
  void load(const std::string& bytes) {
    files_.add_file("CONTROL.DAT", bytes);
    count_ = read_conference_count(channels_, "CONTROL.DAT");
    // Loading adds to the list it is given, so a test that loads twice needs a fresh one to see
    // only the second file's conferences.
    list_ = ConferenceList();
    opened_ = load_conference_list(channels_, "CONTROL.DAT", count_, list_);
  }
  std::vector<ConferenceNumber> stored() const { return list_.table.numbers(); }
  // The name line, respectively number line, stored under n; "-" when none is.
  std::string name(ConferenceNumber n) const {
    const std::optional<ConferenceEntry> entry = list_.table.find(n);
    return std::string(entry ? entry->name_line : "-");
  }
  std::string number_line(ConferenceNumber n) const {
    const std::optional<ConferenceEntry> entry = list_.table.find(n);
    return std::string(entry ? entry->number_line : "-");
  }
  // A fault leaves channel 1 open, as it is when the run ends; the next case starts afresh.
  std::optional<Fault> load_fault(const std::string& bytes) {
    auto fault = fault_raised_by([&] { load(bytes); });
    channels_.close_all();
    return fault;
  }

  MemoryFileSystem files_;
  // Built on files_, which must therefore be declared, and so constructed, before it.
  Channels channels_{files_};
  std::string count_;
  ConferenceList list_;
  std::string opened_;
};

TEST_F(ControlFileReader, KeepsTheFirstPairApartAndStoresEveryOtherAsRead) {
  load(ControlFileBuilder({{" 0 ", "Main Board "}, {"1", "One"}, {"2", "Two"}, {"3", "Three"}})
           .count("3")
           .bytes());
  EXPECT_EQ(count_, "3");
  EXPECT_EQ(list_.first.number_line, " 0 ");
  EXPECT_EQ(list_.first.name_line, "Main Board ");
  // The number line " 0 " has the value 0, yet the first pair goes to list_.first alone and leaves
  // no entry in the table.
  EXPECT_FALSE(list_.table.contains(0));
  EXPECT_EQ(name(1), "One");
  EXPECT_EQ(number_line(3), "3");
  EXPECT_EQ(stored(), (std::vector<ConferenceNumber>{1, 2, 3}));
  EXPECT_EQ(opened_, "CONTROL.DAT");
}

TEST_F(ControlFileReader, TheOpenedPathIsTheFileFoundWithoutRegardToCase) {
  // Only the second pass runs here, with the count "0" given by the test; it needs nothing from an
  // earlier read_conference_count().
  files_.add_file("CONTROL.DAT", ControlFileBuilder({{"0", "Main"}}).count("0").bytes());
  EXPECT_EQ(load_conference_list(channels_, "control.dat", "0", list_), "CONTROL.DAT");
}

TEST_F(ControlFileReader, CountLineIsKeptAsReadAndCountsAsItsNumber) {
  // The text after the 3 does not spoil the count. Four pairs follow the first, so the missing
  // conference 4 shows that the count, and not the end of the file, stopped the reading.
  load(ControlFileBuilder({{"0", "Main"}, {"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}})
           .count(" 3 conferences")
           .bytes());
  EXPECT_EQ(count_, " 3 conferences");
  EXPECT_EQ(stored(), (std::vector<ConferenceNumber>{1, 2, 3}));
}

TEST_F(ControlFileReader, BlanksInsideTheCountAreIgnored) {
  // "1 2" counts as 12. Thirteen pairs follow the first: a count of 1 would store one of them, and
  // a reading up to the end of the file would reach the thirteenth.
  load(ControlFileBuilder({{"0", "M"},
                           {"1", "A"},
                           {"2", "B"},
                           {"3", "C"},
                           {"4", "D"},
                           {"5", "E"},
                           {"6", "F"},
                           {"7", "G"},
                           {"8", "H"},
                           {"9", "I"},
                           {"10", "J"},
                           {"11", "K"},
                           {"12", "L"},
                           {"13", "N"}})
           .count("1 2")
           .bytes());
  EXPECT_EQ(stored().size(), 12u);
  EXPECT_FALSE(list_.table.contains(13));
}

TEST_F(ControlFileReader, NumberLinesAreStoredAsReadAndIndexedByTheirValue) {
  // The count covers pairs read, not numbers stored: "5" and "5.0" take two of the four but share
  // the value 5, so three entries remain.
  load(ControlFileBuilder(
           {{"0", "Main"}, {"7", "Seven"}, {" 8", "Eight"}, {"5", "Five"}, {"5.0", "Again"}})
           .count("4")
           .bytes());
  EXPECT_EQ(number_line(7), "7");
  EXPECT_EQ(number_line(8), " 8");
  EXPECT_EQ(name(5), "Again");  // a number listed twice keeps the later pair
  EXPECT_EQ(number_line(5), "5.0");
}

TEST_F(ControlFileReader, NamesAreKeptAsReadWhateverTheirLength) {
  load(ControlFileBuilder({{"0", "Main"},
                           {"1", ""},
                           {"2", "Exactly 15 char"},
                           {"3", "General Discussion"},
                           {"4", " Blanks\t\x01\xB0  "}})
           .count("4")
           .bytes());
  // An empty name differs from the "-" that name() gives for a missing entry, so this also proves
  // that the pair was stored.
  EXPECT_EQ(name(1), "");
  EXPECT_EQ(name(2), "Exactly 15 char");
  EXPECT_EQ(name(3), "General Discussion");  // kept whole instead of ending the run
  EXPECT_EQ(name(4), " Blanks\t\x01\xB0  ");
}

TEST_F(ControlFileReader, CountOfZeroReadsNoPair) {
  load(ControlFileBuilder({{"0", "Main Board"}}).count("0").bytes());
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(list_.first.name_line, "Main Board");
  // A count text with no digits counts as 0, so the closing lines after the first pair are not
  // read as conferences.
  load(ControlFileBuilder({{"0", "Main Board"}}).count("none").bytes());
  EXPECT_TRUE(stored().empty());
}

TEST_F(ControlFileReader, LargeAndUnusableConferenceNumbers) {
  // The count of 6 is used up by all six pairs, although four of them are read and not stored.
  // "Name" must not be filed as conference 0, and "1E400", which raises a fault as a count, only
  // leaves its own pair out as a number line.
  load(ControlFileBuilder({{"0", "Main"},
                           {"2001", "DOVE-Net"},
                           {"65535", "Top"},
                           {"65536", "Too big"},
                           {"-1", "Negative"},
                           {"Name", "Not a number"},
                           {"1E400", "Overflow"}})
           .count("6")
           .bytes());
  EXPECT_EQ(stored(), (std::vector<ConferenceNumber>{2001, 65535}));
}

TEST_F(ControlFileReader, CountLargerThanThePairsReadsOnToTheEnd) {
  // After the last pair the welcome, news and goodbye lines are taken as one and a half pairs.
  const auto fault =
      load_fault(ControlFileBuilder({{"0", "Main"}, {"1", "One"}}).count("9").bytes());
  // The welcome and news lines pass as a pair whose number line names no conference; the goodbye
  // line then stands as a number line, and the name due after it is missing.
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->message(), "Input past end of file");
  // One more line completes the second pair, so the file ends just where a pair would begin. That
  // ends the loading without a fault, though the count of 9 is not reached.
  const auto even = load_fault(
      ControlFileBuilder({{"0", "Main"}, {"1", "One"}, {"2", "Two"}}).count("9").bytes() +
      "EXTRA\r\n");
  EXPECT_FALSE(even) << even->message();
}

TEST_F(ControlFileReader, ACountThatToNumberRefusesFaultsOnlyWhenAPairFollows) {
  const std::string whole =
      ControlFileBuilder({{"0", "Main"}, {"1", "One"}}).count("1E400").bytes();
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
       ControlFileBuilder({{"0", "Main"}, {"1", "One"}}).count("1.5%").bytes(), "Type mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto fault = load_fault(c.bytes);
    if (c.fault == nullptr) {
      // The message is streamed only when the expectation fails, so the empty optional is not read
      // when it holds.
      EXPECT_FALSE(fault) << fault->message();
      EXPECT_TRUE(stored().empty());
    } else {
      ASSERT_TRUE(fault);
      EXPECT_EQ(fault->message(), c.fault);
      EXPECT_EQ(fault->file(), "CONTROL.DAT");
      EXPECT_EQ(fault->line(), std::string(c.fault) == "Input past end of file" ? 13 : 11);
      EXPECT_TRUE(fault->explanation().starts_with(std::string(c.fault) == "Input past end of file"
                                                       ? "the file ends where"
                                                       : "the conference count "))
          << fault->explanation();
    }
  }
}

// A list that ends too soon names the line that was due and what it should have held.
TEST_F(ControlFileReader, FilesThatEndEarly) {
  const std::string ten_lines = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
  const struct {
    std::string bytes;
    long line;
    const char* due;
  } cases[] = {
      {"", 1, "a line of the BBS's details"},
      {"1\r\n2\r\n3\r\n", 4, "a line of the BBS's details"},
      {ten_lines, 11, "the conference count"},
      {ten_lines + "2\n", 12, "the first conference's number"},
      {ten_lines + "2\n0\n", 13, "the first conference's name"},
      {ten_lines + "2\n0\nMain\n1\nOne\n2\n", 17, "a conference name"},
  };
  for (const auto& c : cases) {
    const auto fault = load_fault(c.bytes);
    ASSERT_TRUE(fault) << c.bytes;
    EXPECT_EQ(fault->message(), "Input past end of file");
    EXPECT_EQ(fault->file(), "CONTROL.DAT");
    EXPECT_EQ(fault->line(), c.line) << c.bytes;
    EXPECT_EQ(fault->explanation(), std::string("the file ends where ") + c.due + " is due");
  }
}

TEST_F(ControlFileReader, LineFeedOnlyFilesAndCtrlZ) {
  load(ControlFileBuilder({{"0", "Main"}, {"1", "One"}}).count("1").line_end("\n").bytes());
  EXPECT_EQ(name(1), "One");
  // The count of 5 is larger than the pairs present, so only the Ctrl-Z can be what keeps
  // conference 2 out.
  const std::string before_eof =
      ControlFileBuilder({{"0", "Main"}, {"1", "One"}}).count("5").without_closing_lines().bytes();
  // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
  // and the "2" would become part of it.
  load(before_eof +
       "\x1A"
       "2\r\nTwo\r\n");
  EXPECT_EQ(stored(), (std::vector<ConferenceNumber>{1}));
}

TEST_F(ControlFileReader, BothPassesCloseTheFileAndFreeTheChannel) {
  files_.add_file("CONTROL.DAT", ControlFileBuilder({{"0", "Main"}, {"1", "One"}}).bytes());
  read_conference_count(channels_, "CONTROL.DAT");
  EXPECT_EQ(files_.open_streams(), 0);
  load_conference_list(channels_, "CONTROL.DAT", "1", list_);
  EXPECT_EQ(files_.open_streams(), 0);
  // Opening on the same channel number again shows that the second pass has released it.
  EXPECT_NO_THROW(channels_.open_for_reading("CONTROL.DAT", kControlChannel));
}

std::filesystem::path samples() {
  return ZAMBRO_SAMPLES_DIR;
}

// The sample lists are read from beside the repository into memory, under their own names.
TEST_F(ControlFileReader, RealListsLoadOrEndWithAClearMessage) {
  // This comes before the directory_iterator below, which throws when the directory does not
  // exist.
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
  // A 0 here is a further pair numbered 0, which is stored like any other; only a list's first
  // pair stays out of the table.
  const std::vector<Expected> expected = {
      {"pcboard-one-conference-cp437.dat", {}},
      {"pyqwk-lf-five-conferences.dat", {2, 3, 4, 5}},
      {"vision3-testbbs-long-name.dat", {0}},
      {"vision3-two-conferences.dat", {1}},
      {"dove-net-numbers-above-1000.dat", {2002, 2006}},
  };
  for (const auto& entry : std::filesystem::directory_iterator(samples())) {
    if (entry.path().extension() == ".dat") {
      add_file_from_disk(files_, entry.path(), entry.path().filename().string());
    }
  }
  // These lists load outside fault_raised_by, so a fault in one of them fails the test, and an
  // empty set of numbers means that nothing was stored.
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.file);
    ConferenceList sample;
    const std::string c = read_conference_count(channels_, e.file);
    load_conference_list(channels_, e.file, c, sample);
    EXPECT_EQ(sample.table.numbers(), e.numbers);
  }
  // This pass takes in all the files in memory, the named ones again included, and accepts one
  // kind of fault: a list that ends too soon.
  for (const std::string& file : files_.list_directory(".")) {
    SCOPED_TRACE(file);
    // Declared outside the lambda, so that the pairs stored before a fault can still be checked
    // below.
    ConferenceList sample;
    const auto fault = fault_raised_by([&] {
      const std::string c = read_conference_count(channels_, file);
      load_conference_list(channels_, file, c, sample);
    });
    // A fault leaves the control channel open, and the next file needs it.
    channels_.close_all();
    if (fault) {
      EXPECT_EQ(fault->message(), "Input past end of file");
    }
    // Each stored number line, read again on its own, must give the number it is filed under.
    for (ConferenceNumber number : sample.table.numbers()) {
      EXPECT_EQ(conference_number(sample.table.find(number)->number_line), number);
    }
  }
}

}  // namespace
}  // namespace zambro
