/*
 * Feeds byte strings through RawLineReader from an in-memory file and checks the split against a
 * table of expected lines and against LineReader itself. The tests share read_all, which sets how
 * many bytes one read yields and collects lines until next returns false. The table runs at
 * several read sizes, so a line end that falls across two reads must give the same result as one
 * seen whole. The other tests cover the flags, raw lines past the kept length and the fault for a
 * text that is too long.
 */
#include "files/raw_line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/line_reader.h"
#include "testing/memory_file_system.h"
#include "text/fault.h"

namespace zambro {
namespace {

using namespace std::string_literals;

// A raw line as the test states it: its bytes, its end, and what the line reader reads of it
// (nullopt for none).
struct Expected {
  std::string bytes;
  // What follows the text within the bytes, so it can be more than CR LF: B\x1Ajunk\r\n ends in
  // \x1Ajunk\r\n. Empty when the file stops without a line end, and also for a line the line
  // reader does not read, even one with an LF.
  std::string end;
  std::optional<std::string> text;
  // False when no LF closes the raw line: at the end of the file, after a lone CR, or after a
  // Ctrl-Z with nothing behind it.
  bool line_feed = true;
};

struct RawCase {
  const char* label;
  std::string file;
  std::vector<Expected> lines;
};

// Entries that hold a NUL need the s suffix: a plain literal would be taken as a C string and stop
// at the first NUL.
const std::vector<RawCase> kCases = {
    {"CR LF", "A\r\nB\r\n", {{"A\r\n", "\r\n", "A"}, {"B\r\n", "\r\n", "B"}}},
    {"LF", "A\n\nB\n", {{"A\n", "\n", "A"}, {"\n", "\n", ""}, {"B\n", "\n", "B"}}},
    {"no line end at the end", "A\r\nB", {{"A\r\n", "\r\n", "A"}, {"B", "", "B", false}}},
    {"NULs kept in the bytes, dropped from the text",
     "\0A\0\0B\r\n"s,
     {{"\0A\0\0B\r\n"s, "\r\n", "AB"}}},
    {"a Ctrl-Z ends the line and the reading, what follows kept",
     "A\r\nB\x1A"
     "junk\r\nmore\n",
     {{"A\r\n", "\r\n", "A"},
      {"B\x1Ajunk\r\n", "\x1Ajunk\r\n", "B"},
      {"more\n", "", std::nullopt}}},
    {"a Ctrl-Z that starts a line is no line of the reader",
     "A\r\n\x1A",
     {{"A\r\n", "\r\n", "A"}, {"\x1A", "", std::nullopt, false}}},
    {"NULs before a Ctrl-Z make an empty line", "\0\x1A"s, {{"\0\x1A"s, "\x1A", "", false}}},
    {"a lone CR ends the reader's line", "A\rB\n", {{"A\r", "\r", "A", false}, {"B\n", "\n", "B"}}},
};

std::vector<RawLine> read_all(const std::string& file, std::size_t read_size) {
  MemoryFileSystem files;
  files.add_file("C.CFG", file);
  files.set_read_size(read_size);
  RawLineReader reader(files.open_for_reading("C.CFG"));
  std::vector<RawLine> lines;
  for (RawLine line; reader.next(line);) lines.push_back(line);
  return lines;
}

TEST(RawLineReaderTest, SplitsAsPatchAndTellsWhatTheLineReaderReads) {
  for (const RawCase& c : kCases) {
    // One byte at a time parts every CR from its LF, three moves the boundary about, and 4096
    // takes each of these files whole.
    for (const std::size_t read_size : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
      SCOPED_TRACE(std::string(c.label) + ", reads of " + std::to_string(read_size));
      const std::vector<RawLine> lines = read_all(c.file, read_size);
      // Must stop the test on a mismatch, since the loop below indexes both vectors by the same i.
      ASSERT_EQ(lines.size(), c.lines.size());
      for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].bytes, c.lines[i].bytes);
        EXPECT_EQ(lines[i].end(), c.lines[i].end);
        EXPECT_EQ(lines[i].read, c.lines[i].text.has_value());
        // read_all reuses one RawLine, so a text left over from the line before would show here:
        // "more" after the Ctrl-Z must come back with an empty text, not "B".
        EXPECT_EQ(lines[i].text, c.lines[i].text.value_or(""));
        EXPECT_EQ(lines[i].line_feed, c.lines[i].line_feed);
        EXPECT_FALSE(lines[i].cut);
      }
    }
  }
}

TEST(RawLineReaderTest, MarksWhatTheBytesAloneDoNotSay) {
  // Splits into A CR, an empty line CR LF, and B NUL C CR LF. With reads of two bytes the first
  // read ends on the first CR, so the reader has to look into the next read to learn that no LF
  // follows it.
  const std::vector<RawLine> lines = read_all("A\r\r\nB\0C\r\n"s, 2);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_TRUE(lines[0].lone_cr);
  EXPECT_FALSE(lines[1].lone_cr);
  EXPECT_FALSE(lines[0].holds_nul);
  EXPECT_TRUE(lines[2].holds_nul);
  EXPECT_FALSE(lines[1].holds_nul);
}

// The texts of the lines read are the line reader's lines, whatever the file holds.
TEST(RawLineReaderTest, TextsAreTheLineReadersLines) {
  const std::vector<std::string> files = {
      "A\r\nB\nC",      "\r\n\r\n",
      "A\x1A\r\nB",     "\x1A",
      "\0\0\0"s,        "A\0\r\0\n\0B\0"s,
      "A\r\n\0"s,       "",
      "x\n\x1A\r\ny\n", std::string(70000, '\0') + "Z\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(testing::PrintToString(file.substr(0, 40)));
    MemoryFileSystem fs;
    fs.add_file("C.CFG", file);
    LineReader reader(fs.open_for_reading("C.CFG"));
    std::vector<std::string> expected;
    while (!reader.at_end()) expected.push_back(reader.read_line());
    std::vector<std::string> texts;
    for (const RawLine& line : read_all(file, 5)) {
      // Raw lines go on after a Ctrl-Z while the line reader stops there, so those not read are
      // left out of the comparison.
      if (line.read) texts.push_back(line.text);
    }
    EXPECT_EQ(texts, expected);
  }
}

TEST(RawLineReaderTest, KeepsTheStartOfALongRawLineAndReadsOn) {
  // The NULs alone exceed the limit, so B lies beyond the bytes kept. It must still reach the
  // text, which shows that the cut shortens the bytes but not what is read.
  const std::string nuls(RawLineReader::kLineLimit + 10, '\0');
  const std::vector<RawLine> lines = read_all("A" + nuls + "B\r\nC\r\n", 4096);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_TRUE(lines[0].cut);
  EXPECT_EQ(lines[0].bytes.size(), RawLineReader::kLineLimit);
  EXPECT_EQ(lines[0].text, "AB");
  EXPECT_EQ(lines[1].bytes, "C\r\n");
  EXPECT_FALSE(lines[1].cut);
}

TEST(RawLineReaderTest, ATextPastTheStringLimitIsTheLineReadersFault) {
  MemoryFileSystem files;
  files.add_file("C.CFG", std::string(40000, 'x'));
  RawLineReader reader(files.open_for_reading("C.CFG"));
  RawLine line;
  try {
    reader.next(line);
    FAIL() << "no fault";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.message(), fault_text::kLineTooLong);
  }
}

}  // namespace
}  // namespace zambro
