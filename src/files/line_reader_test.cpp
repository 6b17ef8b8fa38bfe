#include "files/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "files/channels.h"
#include "testing/memory_file_system.h"
#include "text/byte_string.h"
#include "text/fault.h"

namespace zambro {
namespace {

using namespace std::string_literals;

struct ReadCase {
  const char* label;
  std::string bytes;
  std::vector<std::string> lines;
};

const std::vector<ReadCase> kReadCases = {
    {"CR LF between lines, none at the end", "A\r\nB", {"A", "B"}},
    {"CR CR LF is an empty line", "A\r\r\nB\r\n", {"A", "", "B"}},
    {"lone CR keeps the next byte", "A\rB\r\n", {"A", "B"}},
    {"lone LF ends a line", "A\nB\r\n", {"A", "B"}},
    {"LF LF is an empty line", "A\n\nB", {"A", "", "B"}},
    {"LF CR is two line ends", "A\n\rB", {"A", "", "B"}},
    {"lines of LF only", "one\ntwo\nthree\n", {"one", "two", "three"}},
    {"NUL bytes are dropped", "\0A\0B\0\r\n"s, {"AB"}},
    {"a NUL after the last line end is a line", "A\r\n\0"s, {"A", ""}},
    {"every other byte a NUL, as in UTF-16", "A\0B\0C\0\r\0\n\0D\0"s, {"ABC", "", "D"}},
    {"a run of NULs amid a line", "A"s + std::string(300, '\0') + "B\0\0C\r\n"s, {"ABC"}},
    {"Ctrl-Z in the middle ends the file",
     "A\x1A"
     "B\r\n",
     {"A"}},
    {"Ctrl-Z after the last line end", "A\r\n\x1A", {"A"}},
    {"Ctrl-Z hides a line after it", "A\r\n\x1A\r\nB\r\n", {"A"}},
    {"CR at the very end", "A\r", {"A"}},
    {"a line end alone is an empty line", "\r\n", {""}},
    {"empty file", "", {}},
    {"file starting with Ctrl-Z",
     "\x1A"
     "ABC\r\n",
     {}},
    {"300 characters come back whole", std::string(300, 'x') + "\r\n", {std::string(300, 'x')}},
    {"high bytes pass unchanged", "\x82\xFF\x7F\r\n", {"\x82\xFF\x7F"}},
};

class ReadLineTest : public ::testing::Test {
 protected:
  // Reads every line of `bytes`, handed out `read_size` bytes at a time, checking the end-of-file
  // test before each line and after the last.
  void expect_lines(const std::string& bytes, const std::vector<std::string>& expected,
                    std::size_t read_size = LineReader::kBufferSize) {
    MemoryFileSystem fs;
    fs.add_file("in.txt", bytes);
    fs.set_read_size(read_size);
    Channels channels(fs);
    channels.open_for_reading("in.txt", 1);
    for (const std::string& line : expected) {
      // A failed ASSERT leaves only this helper, so the calling loop still goes on to its next
      // case.
      ASSERT_FALSE(channels.end_of_file(1));
      EXPECT_EQ(channels.read_line(1), line);
    }
    EXPECT_TRUE(channels.end_of_file(1));
    try {
      channels.read_line(1);
      ADD_FAILURE() << "read past the end";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.message(), fault_text::kInputPastEnd);
    }
    // The fault does not close the channel: the end can still be asked for and still holds.
    EXPECT_TRUE(channels.end_of_file(1));
  }
};

TEST_F(ReadLineTest, ReadingIntoOneStringGivesTheSameLines) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.label);
    MemoryFileSystem fs;
    fs.add_file("in.txt", c.bytes);
    Channels channels(fs);
    channels.open_for_reading("in.txt", 1);
    // A string that held a longer line before must come back as exactly the new line.
    std::string line(400, '#');
    for (const std::string& expected : c.lines) {
      ASSERT_FALSE(channels.end_of_file(1));
      channels.read_line(1, line);
      EXPECT_EQ(line, expected);
    }
    EXPECT_TRUE(channels.end_of_file(1));
    EXPECT_THROW(channels.read_line(1, line), Fault);
  }
}

TEST_F(ReadLineTest, SplitsLinesByTheLineRules) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.label);
    expect_lines(c.bytes, c.lines);
  }
}

TEST_F(ReadLineTest, LineRulesHoldAcrossEveryBufferBoundary) {
  // A read size of 1 puts a boundary after every byte; the others put a line end's two bytes,
  // or a NUL and what follows it, on both sides of a boundary in turn.
  for (const std::size_t read_size : {1u, 2u, 3u, 4u, 5u, 7u}) {
    for (const ReadCase& c : kReadCases) {
      SCOPED_TRACE(std::string(c.label) + ", " + std::to_string(read_size) + " bytes a read");
      // With one byte a read, the CR and the LF of A CR LF B arrive apart, and the LF must still
      // be dropped rather than give an empty line before B.
      expect_lines(c.bytes, c.lines, read_size);
    }
  }
}

TEST_F(ReadLineTest, LinesUpToTheStringLimitOnly) {
  const std::string longest(kMaxStringLength, 'x');
  struct LimitCase {
    const char* label;
    std::string bytes;
    bool fits;
  } const cases[] = {
      {"the longest line", longest + "\r\n", true},
      {"the longest line without a line end", longest, true},
      {"the longest line with a NUL dropped", longest + "\0\r\n"s, true},
      {"one byte more", longest + "x\r\n", false},
      {"one byte more without a line end", longest + "x", false},
      {"far more", std::string(3 * LineReader::kBufferSize, 'y'), false},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryFileSystem fs;
    fs.add_file("long.txt", c.bytes);
    // Eight reads bring 32,744 bytes, so the limit of 32,767 comes 23 bytes into the ninth, where
    // the run joins a line begun in earlier reads.
    fs.set_read_size(4093);  // the limit falls inside a read
    Channels channels(fs);
    channels.open_for_reading("long.txt", 1);
    if (c.fits) {
      EXPECT_EQ(channels.read_line(1), longest);
      continue;
    }
    try {
      channels.read_line(1);
      ADD_FAILURE() << "an over-long line was taken";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.message(), fault_text::kLineTooLong);
    }
  }
}

// A file that never ends: NULs without end, as a device hands them out.
class EndlessNuls final : public InputStream {
 public:
  std::size_t read(char* buffer, std::size_t size) override {
    std::fill(buffer, buffer + size, '\0');
    read_ += size;
    return size;
  }
  FileIdentity identity() const override { return {}; }
  void close() override {}
  std::size_t bytes_read() const { return read_; }

 private:
  std::size_t read_ = 0;
};

struct LookedAt {};

// The look comes once for every buffer's worth of bytes read, however they are handed out and
// whatever they hold, and never for a file shorter than that.
TEST(ReadingLookTest, ComesOnceForEveryBufferOfBytesRead) {
  constexpr std::size_t kBuffer = LineReader::kBufferSize;
  struct LookCase {
    const char* label;
    std::string bytes;
  } const cases[] = {
      {"short of a buffer", std::string(kBuffer - 1, '\n')},
      {"one buffer of blank lines", std::string(kBuffer, '\n')},
      {"two and a half of comment lines",
       [] {
         std::string lines;
         while (lines.size() < 5 * kBuffer / 2) lines += ";" + std::string(77, 'c') + "\r\n";
         return lines;
       }()},
      {"three of NULs", std::string(3 * kBuffer, '\0')},
  };
  for (const LookCase& c : cases) {
    for (const std::size_t read_size : {kBuffer, std::size_t{4093}}) {
      SCOPED_TRACE(std::string(c.label) + ", " + std::to_string(read_size) + " bytes a read");
      MemoryFileSystem fs;
      fs.add_file("in.txt", c.bytes);
      fs.set_read_size(read_size);
      int looks = 0;
      LineReader reader(fs.open_for_reading("in.txt"), [&looks] { ++looks; });
      std::string line;
      while (!reader.at_end()) reader.read_line(line);
      EXPECT_EQ(looks, static_cast<int>(c.bytes.size() / kBuffer));
    }
  }
}

// A line that never ends, since its NULs are dropped, is still looked at as it is read, and the
// look can end the reading.
TEST(ReadingLookTest, CanEndALineThatNeverEnds) {
  auto endless = std::make_unique<EndlessNuls>();
  const EndlessNuls& stream = *endless;
  int looks = 0;
  LineReader reader(std::move(endless), [&looks] {
    if (++looks == 3) throw LookedAt{};
  });
  std::string line;
  EXPECT_THROW(reader.read_line(line), LookedAt);
  EXPECT_EQ(stream.bytes_read(), 3 * LineReader::kBufferSize);
  EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace zambro
