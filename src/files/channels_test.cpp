/*
 * Exercises numbered channels, on which files are opened, read, written and closed, against an
 * in-memory file system. One table pairs failing actions with the message they must raise, and a
 * second, inside its test, pairs operations with the fault location they must carry. Both run each
 * row on a new Channels object, so a channel left open by one row cannot change the next. The
 * remaining tests follow sequences: two readers sharing a file, a channel freed by a close or a
 * failed write, and buffered bytes written out at the end.
 */
#include "files/channels.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/fault_sites.h"
#include "testing/fault_testing.h"
#include "testing/memory_file_system.h"
#include "text/fault.h"

namespace zambro {
namespace {

// The files every case starts from; /dev/full takes no byte, as the host's does.
void set_up_files(MemoryFileSystem& fs) {
  // One line and nothing after it, so a first read_line returns "line" and a second runs past the
  // end.
  fs.add_file("in.txt", "line\r\n");
  fs.add_file("compare.rpt", "");
  fs.add_directory("folder");
  fs.add_device("/dev/full");
  fs.set_capacity("/dev/full", 0);
}

class ChannelsTest : public ::testing::Test {
 protected:
  ChannelsTest() { set_up_files(fs_); }

  // A missing file reads as "" here, the same as an empty one, so the tests compare against
  // non-empty text to prove that bytes arrived.
  std::string contents(const std::string& path) const { return fs_.contents(path).value_or(""); }

  // Declared before channels_, so it is built first and destroyed last; channels_ can still write
  // out into it while being destroyed.
  MemoryFileSystem fs_;
  Channels channels_{fs_};
};

struct FaultCase {
  const char* label;
  // Takes the file system as well, so that a row can add a link before it opens anything. In a row
  // of several calls the last is the one due to fault; those before it set up the state.
  std::function<void(Channels&, MemoryFileSystem&)> action;
  std::string_view message;
};

// Channel numbers run from 1 to 255: the rows with 0, 256, -1 and 300 are refused, while 255 is
// opened in a later test. An empty name gives the same message as a bad number, but a control byte
// or a wildcard in the last component gives kBadFileName.
const std::vector<FaultCase> kFaultCases = {
    {"read: channel 0", [](Channels& c, MemoryFileSystem&) { c.open_for_reading("in.txt", 0); },
     fault_text::kBadFileNameOrNumber},
    {"read: channel 256", [](Channels& c, MemoryFileSystem&) { c.open_for_reading("in.txt", 256); },
     fault_text::kBadFileNameOrNumber},
    {"write: channel -1", [](Channels& c, MemoryFileSystem&) { c.open_for_writing("out.txt", -1); },
     fault_text::kBadFileNameOrNumber},
    {"read: empty name", [](Channels& c, MemoryFileSystem&) { c.open_for_reading("", 1); },
     fault_text::kBadFileNameOrNumber},
    {"write: empty name", [](Channels& c, MemoryFileSystem&) { c.open_for_writing("", 1); },
     fault_text::kBadFileNameOrNumber},
    {"read: control byte",
     [](Channels& c, MemoryFileSystem&) { c.open_for_reading("in\x01.txt", 1); },
     fault_text::kBadFileName},
    {"write: wildcard *", [](Channels& c, MemoryFileSystem&) { c.open_for_writing("*.txt", 1); },
     fault_text::kBadFileName},
    {"read: wildcard ?",
     [](Channels& c, MemoryFileSystem&) { c.open_for_reading("folder\\in.tx?", 1); },
     fault_text::kBadFileName},
    {"read: a wildcard before the last component is a letter",
     [](Channels& c, MemoryFileSystem&) { c.open_for_reading("fold*\\in.txt", 1); },
     fault_text::kPathNotFound},
    {"read: missing file",
     [](Channels& c, MemoryFileSystem&) { c.open_for_reading("missing.txt", 1); },
     fault_text::kFileNotFound},
    {"read: missing directory",
     [](Channels& c, MemoryFileSystem&) { c.open_for_reading("nowhere\\in.txt", 1); },
     fault_text::kPathNotFound},
    {"write: missing directory",
     [](Channels& c, MemoryFileSystem&) { c.open_for_writing("nowhere/out.txt", 1); },
     fault_text::kPathNotFound},
    {"read: a file used as a directory",
     [](Channels& c, MemoryFileSystem&) { c.open_for_reading("in.txt\\x", 1); },
     fault_text::kPathNotFound},
    {"read: drive prefix",
     [](Channels& c, MemoryFileSystem&) { c.open_for_reading("C:\\in.txt", 1); },
     fault_text::kPathNotFound},
    {"read: a directory", [](Channels& c, MemoryFileSystem&) { c.open_for_reading("folder", 1); },
     fault_text::kPathFileAccessError},
    {"write: a directory", [](Channels& c, MemoryFileSystem&) { c.open_for_writing("FOLDER", 1); },
     fault_text::kPathFileAccessError},
    {"both opens: channel already open",
     [](Channels& c, MemoryFileSystem&) {
       // The two file names differ, so only the channel being in use can refuse the second open.
       c.open_for_reading("in.txt", 1);
       c.open_for_writing("out.txt", 1);
     },
     fault_text::kFileAlreadyOpen},
    {"write: open for reading elsewhere",
     [](Channels& c, MemoryFileSystem&) {
       // Here the channels differ and the file is the same: a reader on 1 is enough to keep a
       // writer off 3.
       c.open_for_reading("compare.rpt", 1);
       c.open_for_writing("compare.rpt", 3);
     },
     fault_text::kFileAlreadyOpen},
    {"write: another spelling open for writing",
     [](Channels& c, MemoryFileSystem&) {
       c.open_for_writing("compare.rpt", 3);
       c.open_for_writing(".\\COMPARE.RPT", 4);
     },
     fault_text::kFileAlreadyOpen},
    {"write: a link to a file open for writing",
     [](Channels& c, MemoryFileSystem& fs) {
       // The first argument is the target, the second the link that leads to it.
       fs.add_symlink("compare.rpt", "report.lnk");
       c.open_for_writing("compare.rpt", 3);
       c.open_for_writing("report.lnk", 4);
     },
     fault_text::kFileAlreadyOpen},
    {"write: a second name of a file open for reading",
     [](Channels& c, MemoryFileSystem& fs) {
       // Neither name is a link leading to the other, so comparing resolved paths would miss the
       // clash; it shows only in the identity of the file.
       fs.add_hard_link("in.txt", "folder/same.txt");
       c.open_for_reading("in.txt", 1);
       c.open_for_writing("FOLDER\\SAME.TXT", 2);
     },
     fault_text::kFileAlreadyOpen},
    {"read line: channel never opened", [](Channels& c, MemoryFileSystem&) { c.read_line(1); },
     fault_text::kBadFileNameOrNumber},
    {"read line: channel out of range", [](Channels& c, MemoryFileSystem&) { c.read_line(300); },
     fault_text::kBadFileNameOrNumber},
    {"read line: channel closed",
     [](Channels& c, MemoryFileSystem&) {
       // A closed channel must answer as one that was never opened, with the same message.
       c.open_for_reading("in.txt", 1);
       c.close(1);
       c.read_line(1);
     },
     fault_text::kBadFileNameOrNumber},
    {"read line: writing channel",
     [](Channels& c, MemoryFileSystem&) {
       // A read on a writing channel counts as running past the end, unlike the end-of-file test
       // below, which gives kBadFileMode for the same state.
       c.open_for_writing("out.txt", 1);
       c.read_line(1);
     },
     fault_text::kInputPastEnd},
    {"end-of-file test: channel not open", [](Channels& c, MemoryFileSystem&) { c.end_of_file(2); },
     fault_text::kBadFileNameOrNumber},
    {"end-of-file test: writing channel",
     [](Channels& c, MemoryFileSystem&) {
       c.open_for_writing("out.txt", 2);
       c.end_of_file(2);
     },
     fault_text::kBadFileMode},
    {"write item: channel not open", [](Channels& c, MemoryFileSystem&) { c.write_item(3, "x"); },
     fault_text::kBadFileNameOrNumber},
    {"end line: channel 0", [](Channels& c, MemoryFileSystem&) { c.end_line(0); },
     fault_text::kBadFileNameOrNumber},
    {"tab: channel not open", [](Channels& c, MemoryFileSystem&) { c.tab_to_column(3, 5); },
     fault_text::kBadFileNameOrNumber},
    {"write item: reading channel",
     [](Channels& c, MemoryFileSystem&) {
       c.open_for_reading("in.txt", 1);
       c.write_item(1, "x");
     },
     fault_text::kBadFileMode},
    {"end line: reading channel",
     [](Channels& c, MemoryFileSystem&) {
       c.open_for_reading("in.txt", 1);
       c.end_line(1);
     },
     fault_text::kBadFileMode},
    {"tab: reading channel",
     [](Channels& c, MemoryFileSystem&) {
       c.open_for_reading("in.txt", 1);
       c.tab_to_column(1, 10);
     },
     fault_text::kBadFileMode},
    {"the final write-out on a full disk",
     [](Channels& c, MemoryFileSystem&) {
       // The three bytes fit in the buffer, so write_item succeeds and the lack of room shows only
       // when close writes them out.
       c.open_for_writing("/dev/full", 3);
       c.write_item(3, "row");
       c.close(3);
     },
     fault_text::kDiskFull},
};

TEST_F(ChannelsTest, EveryFaultCarriesItsMessage) {
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.label);
    // A new file system for each row keeps what one row adds, such as report.lnk, out of the next.
    MemoryFileSystem fs;
    set_up_files(fs);
    Channels channels(fs);
    EXPECT_EQ(fault_message_of([&] { c.action(channels, fs); }), c.message);
  }
}

TEST_F(ChannelsTest, TheFaultLocationNamesTheFailedOperation) {
  using namespace files_fault_site;
  const std::string longest_line(32767, 'x');
  // Makes a single line of 32768 bytes, one past the 32767 taken here as the longest.
  fs_.add_file("long.txt", longest_line + "x");
  struct Case {
    const char* label;
    std::function<void(Channels&)> action;
    FaultLocation site;
  };
  const Case cases[] = {
      {"open for reading", [](Channels& c) { c.open_for_reading("in.txt", 0); },
       kChannelOpenForReading},
      {"open for writing", [](Channels& c) { c.open_for_writing("out.txt", 256); },
       kChannelOpenForWriting},
      {"open for writing a file open elsewhere",
       [](Channels& c) {
         // The location must be that of the open for writing, the call that was refused, and not
         // of the open that holds the file.
         c.open_for_reading("in.txt", 1);
         c.open_for_writing("in.txt", 2);
       },
       kChannelOpenForWriting},
      {"read line", [](Channels& c) { c.read_line(1); }, kChannelReadLine},
      {"end-of-file test", [](Channels& c) { c.end_of_file(1); }, kChannelEndOfFileTest},
      {"write item", [](Channels& c) { c.write_item(1, "x"); }, kChannelWrite},
      {"end line", [](Channels& c) { c.end_line(1); }, kChannelWrite},
      {"tab", [](Channels& c) { c.tab_to_column(1, 5); }, kChannelWrite},
      {"a name that cannot be opened", [](Channels& c) { c.open_for_reading("*.txt", 1); },
       kPathForOpening},
      {"reading past the end",
       [](Channels& c) {
         // The first read takes the only line. The second faults at kReadLine and not at
         // kChannelReadLine, which stands for a channel that is not open for reading.
         c.open_for_reading("in.txt", 1);
         c.read_line(1);
         c.read_line(1);
       },
       kReadLine},
      {"a line beyond the string limit",
       [](Channels& c) {
         c.open_for_reading("long.txt", 1);
         c.read_line(1);
       },
       kReadLine},
  };
  for (const Case& c : cases) {
    // The rows share fs_, which works because none of them changes a file: both opens for writing
    // are refused.
    Channels channels(fs_);
    const std::optional<Fault> fault = fault_raised_by([&] { c.action(channels); });
    // Has to end the test when no fault came, since the next line dereferences the optional.
    ASSERT_TRUE(fault.has_value()) << c.label;
    EXPECT_EQ(fault->location(), c.site) << c.label;
  }
}

TEST_F(ChannelsTest, OneFileMayBeReadOnTwoChannels) {
  channels_.open_for_reading("in.txt", 1);
  // Each channel keeps its own place in the file: channel 2 still gets the line after channel 1
  // has read it.
  channels_.open_for_reading("IN.TXT", 2);
  EXPECT_EQ(channels_.read_line(1), "line");
  EXPECT_EQ(channels_.read_line(2), "line");
}

TEST_F(ChannelsTest, ClosingFreesTheChannelAndLeavesAFreeOneAlone) {
  // Closing a channel never opened, or a number outside the range, raises nothing; a fault here
  // would escape and fail the test.
  channels_.close(7);
  channels_.close(0);
  channels_.close(1000);
  channels_.open_for_reading("in.txt", 1);
  channels_.close(1);
  channels_.close(1);
  // Works only if the closes above left channel 1 free, and shows that it may change direction
  // when used again.
  channels_.open_for_writing("compare.rpt", 1);
  channels_.write_item(1, "x");
  channels_.close(1);
  EXPECT_EQ(contents("compare.rpt"), "x");
}

TEST_F(ChannelsTest, AFullDiskLeavesTheChannelFree) {
  channels_.open_for_writing("/dev/full", 3);
  channels_.write_item(3, "row");
  // The close faults and still has to free the channel: the write after it finds channel 3 not
  // open, and the last open can take the number again.
  EXPECT_EQ(fault_message_of([&] { channels_.close(3); }), fault_text::kDiskFull);
  EXPECT_EQ(fault_message_of([&] { channels_.write_item(3, "x"); }),
            fault_text::kBadFileNameOrNumber);
  channels_.open_for_writing("compare.rpt", 3);
}

TEST_F(ChannelsTest, AFullDiskWhileWritingClosesTheFileFirst) {
  channels_.open_for_writing("/dev/full", 3);
  const std::string item(200000, 'x');  // more than one buffer, so it is written out at once
  EXPECT_EQ(fault_message_of([&] { channels_.write_item(3, item); }), fault_text::kDiskFull);
  // A bad number here, and not a second full disk, shows that the failed write has already closed
  // the channel.
  EXPECT_EQ(fault_message_of([&] { channels_.end_line(3); }), fault_text::kBadFileNameOrNumber);
}

TEST_F(ChannelsTest, TheEndOfTheRunClosesEveryChannel) {
  {
    // No close is called on this object, so its destructor, run at the end of the block, must
    // write out both files.
    Channels channels(fs_);
    channels.open_for_writing("compare.rpt", 3);
    channels.open_for_writing("other.rpt", 255);
    channels.open_for_reading("in.txt", 1);
    channels.write_item(3, "kept");
    channels.write_item(255, "too");
  }
  EXPECT_EQ(contents("compare.rpt"), "kept");
  EXPECT_EQ(contents("other.rpt"), "too");
}

TEST_F(ChannelsTest, CloseAllWritesEveryFileThenReportsTheFirstFault) {
  // If closing stopped at a fault, channels still waiting would lose their bytes; compare.rpt on
  // channel 3 must be written although channel 2 fails.
  channels_.open_for_writing("/dev/full", 2);
  channels_.write_item(2, "lost");
  channels_.open_for_writing("compare.rpt", 3);
  channels_.write_item(3, "kept");
  EXPECT_EQ(fault_message_of([&] { channels_.close_all(); }), fault_text::kDiskFull);
  EXPECT_EQ(contents("compare.rpt"), "kept");
  // An empty message means no fault: the first call freed both channels, the failed one included.
  EXPECT_EQ(fault_message_of([&] { channels_.close_all(); }), "");
}

}  // namespace
}  // namespace zambro
