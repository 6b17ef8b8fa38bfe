// The control file reader on the project's own conference lists in tests/fixtures, each written
// to show one trait of the lists real BBS software writes. The end-to-end test runs the program
// on them; here each list is read through both passes on the in-memory file system, so that a
// failing trait points at the reader and at the line it read.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "app/run/control_file_reader.h"
#include "testing/file_from_disk.h"
#include "testing/memory_file_system.h"

namespace zambro {
namespace {

struct Stored {
  ConferenceNumber number;
  std::string number_line;
  std::string name_line;
};

struct FixtureCase {
  const char* file;
  std::string count_text;
  ConferenceEntry first;
  std::vector<Stored> stored;  // in increasing order of number
};

const FixtureCase kFixtureCases[] = {
    // Unix line ends: no CR is left on any line.
    {"lf-only.dat", "2", {"0", "Main Board"}, {{1, "1", "Coast Watch"}, {2, "2", "Tide Tables"}}},
    // A name longer than the report's 15 columns is kept whole.
    {"name-of-18.dat",
     "2",
     {"0", "Main Board"},
     {{1, "1", "Amateur Astronomer"}, {2, "2", "Star Charts"}}},
    // A network's numbers, sparse and far above the list's own count.
    {"numbers-above-2000.dat",
     "3",
     {"0", "Main Board"},
     {{3001, "3001", "Relay General"},
      {3002, "3002", "Relay Tech"},
      {3017, "3017", "Relay Trading"}}},
    // A count of 0: the closing lines that follow the first conference are no conference.
    {"one-conference.dat", "0", {"0", "Main Board"}, {}},
    // Names stand where the numbers should; none of them is taken for conference 0.
    {"no-number-lines.dat", "2", {"Main Board", "Swap Meet"}, {}},
    // The first conference is kept apart even when it is a networked one.
    {"first-is-networked.dat",
     "2",
     {"1", "General"},
     {{2, "2", "Sysops"}, {3, "3", "Programming"}}},
    // The last name line has no line end and is read whole.
    {"no-final-line-end.dat",
     "2",
     {"0", "Main Board"},
     {{2, "2", "Rail Fans"}, {3, "3", "Last Call"}}},
};

// More than any fixture holds, so that the whole file comes in one read.
constexpr std::size_t kWholeFileRead = 4096;

std::filesystem::path fixture_path(const char* file) {
  return std::filesystem::path(ZAMBRO_FIXTURES_DIR) / file;
}

// Every fixture reads alike whether the file comes in one read or a byte at a time, so a line
// end split between two reads is still one line end.
TEST(ControlFileFixtures, EachTraitOfRealListsReadsAsWritten) {
  for (const FixtureCase& c : kFixtureCases) {
    for (const std::size_t read_size : {kWholeFileRead, std::size_t{1}}) {
      SCOPED_TRACE(std::string(c.file) + ", read size " + std::to_string(read_size));
      MemoryFileSystem files;
      files.set_read_size(read_size);
      add_file_from_disk(files, fixture_path(c.file), c.file);
      Channels channels(files);

      const std::string count_text = read_conference_count(channels, c.file);
      EXPECT_EQ(count_text, c.count_text);
      ConferenceList list;
      load_conference_list(channels, c.file, count_text, list);
      EXPECT_EQ(list.first.number_line, c.first.number_line);
      EXPECT_EQ(list.first.name_line, c.first.name_line);

      std::vector<ConferenceNumber> numbers;
      for (const Stored& s : c.stored) numbers.push_back(s.number);
      ASSERT_EQ(list.table.numbers(), numbers);
      for (const Stored& s : c.stored) {
        const std::optional<ConferenceEntry> entry = list.table.find(s.number);
        ASSERT_TRUE(entry) << s.number;
        EXPECT_EQ(entry->number_line, s.number_line) << s.number;
        EXPECT_EQ(entry->name_line, s.name_line) << s.number;
      }
    }
  }
}

}  // namespace
}  // namespace zambro
