/*
 * Checks the bytes a written file ends up with, going through Channels onto a file system held in
 * memory. A table of steps covers items, line ends and tabs; the other tests cover what becomes of
 * the old contents, a medium that fills up, and output larger than the buffer. Since the writer
 * holds bytes back, a file shows its final contents only after the close or a fault.
 */
#include "files/line_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "files/channels.h"
#include "testing/memory_file_system.h"
#include "text/fault.h"

namespace zambro {
namespace {

struct Item {
  std::string text;
};
struct EndLine {};
struct Tab {
  int column;
};
using Step = std::variant<Item, EndLine, Tab>;

// The column is where the writer must stand after the steps, counted from 0, while a Tab counts
// from 1: Tab{30} ends at column 29.
struct WriteCase {
  const char* label;
  std::vector<Step> steps;
  std::string bytes;
  int column;
};

// Stands before kWriteCases because that table uses it: variables like these are initialised in
// the order the file defines them.
const std::string k29Blanks(29, ' ');

// In the case of the repeating stops, Tab{256} means the same place as Tab{1} and writes nothing;
// after the a, Tab{300} aims at 299 - 255 = 44, which is 43 blanks on. In the 8-bit case 256 bytes
// bring the column round to 0, so Tab{3} adds 2 blanks.
const std::vector<WriteCase> kWriteCases = {
    {"an item is written unchanged", {Item{"a\x01\x82\r\nb"}}, "a\x01\x82\r\nb", 1},
    {"end line", {Item{"abc"}, EndLine{}}, "abc\r\n", 0},
    {"tab forward from 16 to 30",
     {Item{"Local Conference"}, Tab{30}},
     "Local Conference" + std::string(13, ' '),
     29},
    {"tab to the column already reached",
     {Item{"Local Conference"}, Tab{30}, Tab{30}},
     "Local Conference" + std::string(13, ' '),
     29},
    {"tab behind the column",
     {Item{std::string(31, 'x')}, Tab{30}},
     std::string(31, 'x') + "\r\n" + k29Blanks,
     29},
    {"tab to 1, 0 and below is column 0",
     {Item{"ab"}, Tab{0}, Item{"c"}, Tab{-5}, Tab{1}},
     "ab\r\nc\r\n",
     0},
    {"tab stops repeat every 255 columns",
     {Tab{256}, Item{"a"}, Tab{300}},
     "a" + std::string(43, ' '),
     44},
    {"CR sets the column back, LF and control bytes leave it",
     {Item{"abc\rde\n\x01"}, Tab{5}},
     "abc\rde\n\x01  ",
     4},
    {"only what follows the last of several CRs counts",
     {Item{"abc\rdefg\rhi"}, Tab{5}},
     "abc\rdefg\rhi  ",
     4},
    {"a CR that ends an item", {Item{"abcdef\r"}, Tab{3}}, "abcdef\r  ", 2},
    {"the column counts in 8 bits",
     {Item{std::string(256, 'x')}, Tab{3}},
     std::string(256, 'x') + "  ",
     2},
    {"at column 255 a tab to 255 starts a new line",
     {Item{std::string(255, 'x')}, Tab{255}},
     std::string(255, 'x') + "\r\n" + std::string(254, ' '),
     254},
    {"an empty item writes nothing", {Item{""}}, "", 0},
};

class WriteTest : public ::testing::Test {
 protected:
  void write_file(const std::string& path, const std::string& bytes) { fs_.add_file(path, bytes); }
  std::string contents(const std::string& path) const { return fs_.contents(path).value_or(""); }

  MemoryFileSystem fs_;
};

TEST_F(WriteTest, ItemsLineEndsAndTabsFollowTheColumn) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.label);
    {
      Channels channels(fs_);
      channels.open_for_writing("out.txt", 3);
      for (const Step& step : c.steps) {
        if (const auto* item = std::get_if<Item>(&step)) channels.write_item(3, item->text);
        if (std::holds_alternative<EndLine>(step)) channels.end_line(3);
        if (const auto* tab = std::get_if<Tab>(&step)) channels.tab_to_column(3, tab->column);
      }
      // A tab to the column the writer stands at writes nothing, so the bytes show the column.
      channels.tab_to_column(3, c.column + 1);
      channels.close(3);
    }
    EXPECT_EQ(contents("out.txt"), c.bytes);
  }
}

TEST_F(WriteTest, OldContentsStayUntilTheFirstWriteOut) {
  const std::string old(10000, 'o');
  write_file("old.txt", old);
  Channels channels(fs_);
  channels.open_for_writing("old.txt", 1);
  channels.write_item(1, "0123456789");
  channels.end_line(1);
  // The 12 bytes still wait in the buffer. Written over the old file without cutting it first,
  // they would leave 9,988 old bytes behind them.
  EXPECT_EQ(contents("old.txt"), old);
  channels.close(1);
  EXPECT_EQ(contents("old.txt"), "0123456789\r\n");
}

TEST_F(WriteTest, OpenedAndClosedUnwrittenIsCutToNothing) {
  write_file("old.txt", std::string(10000, 'o'));
  Channels channels(fs_);
  channels.open_for_writing("old.txt", 1);
  // Nothing is buffered, so the pending truncation alone makes the close touch the old contents.
  channels.close(1);
  EXPECT_EQ(contents("old.txt"), "");
}

TEST_F(WriteTest, CreatesAMissingFile) {
  Channels channels(fs_);
  channels.open_for_writing("new.txt", 1);
  channels.write_item(1, "x");
  channels.close(1);
  EXPECT_EQ(contents("new.txt"), "x");
}

// A medium that takes only `capacity` bytes leaves the file cut after its last CR LF, even one
// that a write-out split, and the fault is "Disk full".
TEST_F(WriteTest, AShortWriteKeepsTheWholeLinesOnly) {
  // Must equal the writer's own buffer size, which is private: only then does the CR after the
  // first line fall at the end of a write-out.
  constexpr std::size_t kBuffer = std::size_t{64} * 1024;
  const std::string first(kBuffer - 1,
                          'x');  // its CR ends the first write-out, its LF starts the next
  const struct {
    const char* label;
    std::vector<std::string> lines;  // each written, then a line end
    std::string tail;                // written after the lines without a line end
    std::size_t capacity;
    std::size_t kept;  // bytes of what was written that stay
  } cases[] = {
      {"no line end reached", {}, "0123456789", 5, 0},
      {"cut inside the second line", {"ab", "cd"}, "ef", 7, 4},
      {"full at a line end", {"ab", "cd"}, "ef", 8, 8},
      {"cut inside the rest", {"ab", "cd"}, "ef", 9, 8},
      {"a CR LF split by the write-out", {first, "more"}, "", kBuffer + 1, kBuffer + 1},
      {"only the CR of a split CR LF", {first, "more"}, "", kBuffer, 0},
      {"the last line end of an earlier write-out",
       {"ab", std::string(2 * kBuffer, 'y')},
       "",
       kBuffer + 10,
       4},
  };
  // Of ab CR LF cd CR LF ef, whole lines end at 4 and 8: with room for 7 the second CR arrives
  // without its LF and 4 bytes stay, with room for 9 the e arrives and 8 stay. In the last case
  // the failing write-out holds no line end, so the cut goes back to 4, inside the write-out
  // before it.
  for (const auto& c : cases) {
    write_file("small.txt", "an old file");
    fs_.set_capacity("small.txt", c.capacity);
    std::string written;
    Channels channels(fs_);
    channels.open_for_writing("small.txt", 1);
    try {
      for (const std::string& line : c.lines) {
        written += line + "\r\n";
        channels.write_item(1, line);
        channels.end_line(1);
      }
      written += c.tail;
      channels.write_item(1, c.tail);
      channels.close(1);
      ADD_FAILURE() << c.label << ": everything went into " << c.capacity << " bytes";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.message(), fault_text::kDiskFull) << c.label;
    }
    EXPECT_EQ(contents("small.txt"), written.substr(0, c.kept)) << c.label;
  }
}

TEST_F(WriteTest, ManyItemsOfAnySizeArriveInOrder) {
  write_file("big.txt", std::string(300000, 'o'));
  std::string expected;
  {
    Channels channels(fs_);
    channels.open_for_writing("big.txt", 2);
    for (int i = 0; i < 2000; ++i) {
      const std::string item(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
      channels.write_item(2, item);
      channels.end_line(2);
      expected += item + "\r\n";
    }
    // The rows come to 98,890 bytes, so 33,354 are buffered here; the item fills up that buffer,
    // then a whole one, and leaves 52,282 for the close. The total of 248,890 stays below the
    // 300,000 old bytes, so a missing cut would show.
    channels.write_item(2, std::string(150000, 'z'));
    expected += std::string(150000, 'z');
  }  // closed by the destructor
  EXPECT_EQ(contents("big.txt"), expected);
}

}  // namespace
}  // namespace zambro
