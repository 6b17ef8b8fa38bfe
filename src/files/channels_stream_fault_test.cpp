// Faults of the medium that a real disk will not produce on demand: a failing read, write or
// close. They must reach the caller, and the file concerned must be closed before they do.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/channels.h"
#include "testing/fault_testing.h"
#include "testing/memory_file_system.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr std::string_view kMediumFault = fault_text::kDeviceIoError;

// Sorts the outcome into three words: the planted fault, a different Fault, or no fault. An
// exception that is not a Fault passes through and fails the test.
std::string_view fault_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Fault& fault) {
    return fault.message() == kMediumFault ? "medium" : "other";
  }
  return "none";
}

// Gives each test a file system with one file that fails on reading, one on writing and one on
// closing. The file system is a member, so it outlives the Channels each test creates, which keep
// a reference to it.
class ChannelsStreamFault : public ::testing::Test {
 protected:
  ChannelsStreamFault() {
    medium_.add_file("read.fails", "line one\r\nline two\r\n");
    medium_.fail_read("read.fails", kMediumFault);
    medium_.add_file("write.fails", "");
    medium_.fail_write("write.fails", kMediumFault);
    medium_.add_file("close.fails", "");
    medium_.fail_close("close.fails", kMediumFault);
  }

  MemoryFileSystem medium_;
};

TEST_F(ChannelsStreamFault, AFailedReadClosesTheFileAndFreesTheChannel) {
  for (const bool by_end_test : {false, true}) {
    Channels channels(medium_);
    channels.open_for_reading("read.fails", 1);
    EXPECT_EQ(fault_of([&] {
                if (by_end_test)
                  channels.end_of_file(1);
                else
                  channels.read_line(1);
              }),
              "medium");
    // Checked while channels still exists, so it is the fault that closed the file and not the
    // destructor.
    EXPECT_EQ(medium_.open_streams(), 0);
    channels.open_for_reading("read.fails", 1);  // free again
  }
}

TEST_F(ChannelsStreamFault, AReadFaultAfterSomeLinesComesWithTheNextRead) {
  // The first line with its line ending, "line one\r\n", is 10 bytes long, so it arrives whole and
  // the fault falls to the second read.
  medium_.fail_read("read.fails", kMediumFault, 10);
  medium_.set_read_size(4);
  Channels channels(medium_);
  channels.open_for_reading("read.fails", 1);
  EXPECT_EQ(channels.read_line(1), "line one");
  EXPECT_EQ(fault_of([&] { channels.read_line(1); }), "medium");
  EXPECT_EQ(medium_.open_streams(), 0);
  // The first fault freed the channel, so this read is refused as a channel that is not open and
  // does not meet the medium again.
  EXPECT_EQ(fault_of([&] { channels.read_line(1); }), "other");
}

// The fault names the file as opened and the line being read, counted afresh on each open.
TEST_F(ChannelsStreamFault, AFaultWhileReadingNamesTheFileAndTheLineBeingRead) {
  medium_.fail_read("read.fails", kMediumFault, 10);
  medium_.add_file("Two.Lines", "one\r\ntwo\r\n");
  Channels channels(medium_);
  channels.open_for_reading("read.fails", 1);
  channels.read_line(1);
  const std::optional<Fault> read_fault = fault_raised_by([&] { channels.read_line(1); });
  ASSERT_TRUE(read_fault);
  EXPECT_EQ(read_fault->file(), "read.fails");
  EXPECT_EQ(read_fault->line(), 2);
  for (int twice = 0; twice < 2; ++twice) {
    channels.open_for_reading("TWO.LINES", 2);
    channels.read_line(2);
    channels.read_line(2);
    const std::optional<Fault> past_end = fault_raised_by([&] { channels.read_line(2); });
    ASSERT_TRUE(past_end);
    // The file was asked for as TWO.LINES; the fault carries the native path the open found.
    EXPECT_EQ(past_end->file(), "Two.Lines");
    EXPECT_EQ(past_end->line(), 3);
    // Frees channel 2 for the next pass; close accepts the channel whether or not the fault left
    // it open.
    channels.close(2);
  }
}

TEST_F(ChannelsStreamFault, AFailedWriteOutClosesTheFileAndFreesTheChannel) {
  Channels channels(medium_);
  channels.open_for_writing("write.fails", 3);
  // The text only reaches the writer's buffer, so no fault shows here; the write-out during close
  // meets it.
  channels.write_item(3, "buffered");
  EXPECT_EQ(fault_of([&] { channels.close(3); }), "medium");
  EXPECT_EQ(medium_.open_streams(), 0);
  EXPECT_EQ(fault_of([&] { channels.end_line(3); }), "other");
}

TEST_F(ChannelsStreamFault, AFailedCloseStillFreesTheChannel) {
  Channels channels(medium_);
  channels.open_for_writing("close.fails", 3);
  EXPECT_EQ(fault_of([&] { channels.close(3); }), "medium");
  EXPECT_EQ(medium_.open_streams(), 0);
  // This open would fault if the channel were still held. The close that fails again afterwards
  // happens in the destructor, which swallows it.
  channels.open_for_writing("close.fails", 3);
}

TEST_F(ChannelsStreamFault, TheDestructorSwallowsAFailedClose) {
  {
    // The inner block makes the destructor run before the count of open streams is checked.
    Channels channels(medium_);
    channels.open_for_writing("close.fails", 3);
  }
  EXPECT_EQ(medium_.open_streams(), 0);
}

TEST_F(ChannelsStreamFault, AFailedOpenLeavesTheChannelFree) {
  medium_.fail_open("read.fails", fault_text::kTooManyFiles);
  Channels channels(medium_);
  try {
    channels.open_for_reading("read.fails", 1);
    // Reached only if the open did not throw, which would otherwise let the test pass unnoticed.
    ADD_FAILURE() << "the open went through";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.message(), fault_text::kTooManyFiles);
  }
  // Uses the same channel with another file and the other direction; a slot left filled by the
  // failed open would refuse it.
  channels.open_for_writing("write.fails", 1);
}

}  // namespace
}  // namespace zambro
