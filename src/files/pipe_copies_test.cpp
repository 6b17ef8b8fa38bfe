#include "files/pipe_copies.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "files/channels.h"
#include "files/fault_sites.h"
#include "testing/fault_testing.h"
#include "testing/memory_file_system.h"
#include "text/fault.h"

namespace zambro {
namespace {

std::string read_all(InputStream& stream) {
  std::string bytes;
  char buffer[7];  // small, so that reads cross every boundary of a short fixture
  while (const std::size_t got = stream.read(buffer, sizeof buffer)) bytes.append(buffer, got);
  return bytes;
}

std::string read_all(FileSystem& files, const std::string& path) {
  const std::unique_ptr<InputStream> stream = files.open_for_reading(path);
  std::string bytes = read_all(*stream);
  stream->close();
  return bytes;
}

class PipeCopiesTest : public ::testing::Test {
 protected:
  MemoryFileSystem host_;
  PipeCopies copies_;
  PipeCopyingFileSystem files_{host_, copies_};
};

// The memory file system's pipe opens once: every reading after the first can only have come
// from the copy, by any name of the pipe, through a channel as through a stream.
TEST_F(PipeCopiesTest, APipeIsReadOnceAndEveryReadingIsServedFromItsCopy) {
  const std::string list = "line 1\r\nline 2\r\nlast";
  host_.add_pipe("dev/fd/63", list);
  host_.add_symlink("fd/63", "dev/stdin");
  EXPECT_EQ(read_all(files_, "dev/fd/63"), list);
  EXPECT_EQ(read_all(files_, "dev/fd/63"), list);
  EXPECT_EQ(read_all(files_, "dev/stdin"), list);
  Channels channels(files_);
  channels.open_for_reading(PathName::given("dev/stdin"), 1);
  EXPECT_EQ(channels.read_line(1), "line 1");
  channels.close(1);
  EXPECT_EQ(host_.bytes_read("dev/fd/63"), list.size());
  EXPECT_EQ(host_.open_streams(), 0);
  // Without the copies, the pipe has nothing left to give.
  EXPECT_EQ(fault_message_of([&] { host_.open_for_reading("dev/fd/63"); }),
            fault_text::kDeviceUnavailable);
}

// A packet's reader starts at the archive's end: the copy tells its length and reads from any
// place, which the pipe itself cannot.
TEST_F(PipeCopiesTest, TheCopyReadsFromAnyPlace) {
  host_.add_pipe("pipe", "0123456789");
  const std::unique_ptr<InputStream> copy = files_.open_for_reading("pipe");
  EXPECT_EQ(copy->size(), 10u);
  copy->seek(7);
  EXPECT_EQ(read_all(*copy), "789");
  copy->seek(2);
  char two[2];
  EXPECT_EQ(std::string(two, copy->read(two, 2)), "23");
  copy->seek(~std::uint64_t{0});
  EXPECT_EQ(copy->read(two, 2), 0u);
}

// A regular file is streamed from the host at every reading, as without the copies; so is a
// device, whose reading ends at once.
TEST_F(PipeCopiesTest, AnythingButAPipeIsTheHostsOwnStream) {
  host_.add_file("HOST.DAT", "list");
  host_.add_device("dev/null");
  EXPECT_EQ(read_all(files_, "HOST.DAT"), "list");
  EXPECT_EQ(read_all(files_, "HOST.DAT"), "list");
  EXPECT_EQ(host_.bytes_read("HOST.DAT"), 8u);
  EXPECT_EQ(read_all(files_, "dev/null"), "");
  EXPECT_EQ(files_.open_for_reading("dev/null")->size(), std::nullopt);
}

// Up to the limit a pipe is held whole; one byte more is a fault at its opening, before any of
// it is used, that says how much a pipe may hold.
TEST_F(PipeCopiesTest, APipeHoldsAtMostTheLimit) {
  host_.add_pipe("full", std::string(PipeCopies::kLimit, 'x'));
  host_.add_pipe("over", std::string(PipeCopies::kLimit + 1, 'x'));
  EXPECT_EQ(files_.open_for_reading("full")->size(), PipeCopies::kLimit);
  const std::optional<Fault> fault = fault_raised_by([&] { files_.open_for_reading("over"); });
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->message(), fault_text::kOutOfMemory);
  EXPECT_EQ(fault->location(), files_fault_site::kPipeCopy);
  EXPECT_NE(fault->explanation().find("more than 64 MB"), std::string::npos);
  EXPECT_EQ(host_.open_streams(), 0);
}

// A fault while the pipe is read is the host's, as for any file.
TEST_F(PipeCopiesTest, AReadFaultOfThePipeIsTheHosts) {
  host_.add_pipe("pipe", "bytes");
  host_.fail_read("pipe", fault_text::kDeviceIoError, 2);
  EXPECT_EQ(fault_message_of([&] { files_.open_for_reading("pipe"); }), fault_text::kDeviceIoError);
  EXPECT_EQ(host_.open_streams(), 0);
}

}  // namespace
}  // namespace zambro
