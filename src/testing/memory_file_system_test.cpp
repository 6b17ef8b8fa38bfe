/*
 * Checks the in-memory file system through its public calls, against one small tree that the
 * fixture builds afresh for each test. Tests either compare what a path leads to or open streams
 * and watch their effect on contents, counters and faults, often through a different name than the
 * one opened, to show that state belongs to the file. Faults are caught with the helpers from
 * fault_testing and compared by message and, for a seek, by location.
 */
#include "testing/memory_file_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/fault_sites.h"
#include "testing/fault_testing.h"
#include "text/fault.h"

namespace zambro {
namespace {

// The tree has one file with a hard link and a symbolic link, a link to a directory, a dangling
// link and a device.
class MemoryFileSystemTest : public ::testing::Test {
 protected:
  MemoryFileSystemTest() {
    fs_.add_file("dir/file.txt", "contents");
    // Despite its name this is a device, of kind kOther, and not a pipe made by add_pipe.
    fs_.add_device("dir/pipe");
    // Also creates "other", which is why the root lists "dir" before "other".
    fs_.add_hard_link("dir/file.txt", "other/hard.txt");
    // Relative to the link's own directory, so it leads to dir/file.txt.
    fs_.add_symlink("file.txt", "dir/soft.lnk");
    fs_.add_symlink("../dir", "other/dir.lnk");
    fs_.add_symlink("gone", "dir/dangling.lnk");
  }

  // Every byte of a stream, read `ask` bytes at a time.
  std::string read_all(const std::string& path, std::size_t ask) {
    // `ask` may be at most 64, the size of the buffer below. Each call opens a new stream and so
    // starts at the first byte.
    auto stream = fs_.open_for_reading(path);
    std::string bytes;
    char buffer[64];
    while (const std::size_t got = stream->read(buffer, ask)) bytes.append(buffer, got);
    // Closed by hand because only close raises a close fault; the destructor would pass over it.
    stream->close();
    return bytes;
  }

  MemoryFileSystem fs_;
};

TEST_F(MemoryFileSystemTest, KindsFollowLinksAndDotComponents) {
  const struct {
    const char* path;
    FileKind kind;
  } cases[] = {
      {"dir/file.txt", FileKind::kRegular},
      {"/dir/file.txt", FileKind::kRegular},
      {"./dir/../dir/file.txt", FileKind::kRegular},
      {"../dir/file.txt", FileKind::kRegular},  // the root is its own parent
      {"other/hard.txt", FileKind::kRegular},
      {"dir/soft.lnk", FileKind::kRegular},
      {"other/dir.lnk/file.txt", FileKind::kRegular},
      {"other/dir.lnk", FileKind::kDirectory},
      {"dir", FileKind::kDirectory},
      {".", FileKind::kDirectory},
      {"dir/pipe", FileKind::kOther},
      {"dir/dangling.lnk", FileKind::kMissing},
      {"dir/file.txt/", FileKind::kMissing},
      {"dir/file.txt/x", FileKind::kMissing},
      {"DIR/FILE.TXT", FileKind::kMissing},  // names are exact, as on the host
  };
  // The path is added to the message so that a failing row can be told from the others.
  for (const auto& c : cases) EXPECT_EQ(fs_.kind(c.path), c.kind) << c.path;
}

// A pipe hands out its bytes once, in order: a second open finds it drained.
TEST_F(MemoryFileSystemTest, APipeOpensOnceAndReadsOnlyInOrder) {
  fs_.add_pipe("fifo", "bytes");
  EXPECT_EQ(fs_.kind("fifo"), FileKind::kPipe);
  auto stream = fs_.open_for_reading("fifo");
  EXPECT_EQ(stream->size(), std::nullopt);
  // A pipe has no place to go back to, so the seek is a misuse and not a Fault.
  EXPECT_THROW(stream->seek(1), std::logic_error);
  char bytes[8];
  EXPECT_EQ(std::string(bytes, stream->read(bytes, sizeof bytes)), "bytes");
  // 0 is the end of the pipe, as for a file.
  EXPECT_EQ(stream->read(bytes, sizeof bytes), 0u);
  stream->close();
  // The first stream is closed by now, which shows that it is having been opened, not being open,
  // that uses up a pipe.
  EXPECT_EQ(fault_message_of([&] { fs_.open_for_reading("fifo"); }),
            fault_text::kDeviceUnavailable);
}

TEST_F(MemoryFileSystemTest, ListingsShowEveryEntryInTheOrderAdded) {
  EXPECT_EQ(fs_.list_directory("dir"),
            (std::vector<std::string>{"file.txt", "pipe", "soft.lnk", "dangling.lnk"}));
  // The link at the end of the path is followed, unlike the links inside the directory, which are
  // listed by name.
  EXPECT_EQ(fs_.list_directory("other/dir.lnk"), fs_.list_directory("dir"));
  EXPECT_EQ(fs_.list_directory("."), (std::vector<std::string>{"dir", "other"}));
  // A file and a missing path both give an empty list and raise nothing.
  EXPECT_TRUE(fs_.list_directory("dir/file.txt").empty());
  EXPECT_TRUE(fs_.list_directory("nowhere").empty());
}

TEST_F(MemoryFileSystemTest, IdentitiesTellWhenTwoNamesLeadToOneFile) {
  const auto file = fs_.identity("dir/file.txt");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(fs_.identity("other/hard.txt"), file);
  EXPECT_EQ(fs_.identity("dir/soft.lnk"), file);
  EXPECT_NE(fs_.identity("dir/pipe"), file);
  EXPECT_NE(fs_.identity("dir"), file);
  // A dangling link has no identity, since the identity would be its target's.
  EXPECT_FALSE(fs_.identity("dir/dangling.lnk").has_value());
  EXPECT_EQ(fs_.open_for_reading("other/hard.txt")->identity(), *file);
  // Opening for writing alone changes nothing in the file; both streams here are gone at the end
  // of their statements.
  EXPECT_EQ(fs_.open_for_writing("dir/soft.lnk")->identity(), *file);
}

TEST_F(MemoryFileSystemTest, OpeningRefusesAsTheHostDoes) {
  fs_.add_file("locked.txt", "");
  // The refusal comes from this fault; no stream holds a lock on the file, whatever its name says.
  fs_.fail_open("locked.txt", fault_text::kPermissionDenied);
  const struct {
    const char* path;
    bool for_writing;
    std::string_view message;
  } cases[] = {
      {"dir/missing.txt", false, fault_text::kFileNotFound},
      {"nowhere/missing.txt", false, fault_text::kPathNotFound},
      {"nowhere/missing.txt", true, fault_text::kPathNotFound},
      {"dir/file.txt/x", false, fault_text::kPathNotFound},
      {"dir", false, fault_text::kPathFileAccessError},
      {"dir", true, fault_text::kPathFileAccessError},
      {"locked.txt", false, fault_text::kPermissionDenied},
      {"locked.txt", true, fault_text::kPermissionDenied},
  };
  // Opening for writing creates only a missing last name, so a missing directory is refused in
  // both directions.
  for (const auto& c : cases) {
    EXPECT_EQ(fault_message_of([&] {
                if (c.for_writing) {
                  fs_.open_for_writing(c.path);
                } else {
                  fs_.open_for_reading(c.path);
                }
              }),
              c.message)
        << c.path;
  }
  // A refused open must not leave a stream behind in the count.
  EXPECT_EQ(fs_.open_streams(), 0);
}

TEST_F(MemoryFileSystemTest, ReadsHandOutAtMostTheReadSize) {
  for (const std::size_t read_size : {1u, 3u, 8u, 100u}) {
    fs_.set_read_size(read_size);
    auto stream = fs_.open_for_reading("dir/file.txt");
    char buffer[64];
    // The smaller limit wins: read sizes 1, 3, 8 and 100 give 1, 3, 5 and 5 bytes.
    EXPECT_EQ(stream->read(buffer, 5), std::min<std::size_t>(read_size, 5)) << read_size;
    // Runs while the first stream is still open, so it also shows that each stream has its own
    // position.
    EXPECT_EQ(read_all("dir/file.txt", 64), "contents") << read_size;
  }
  // A device ends at once, whatever the read size.
  EXPECT_EQ(read_all("dir/pipe", 64), "");
}

// A file reads from any place, as on a disk, and its read fault stands at one place of it; a
// device has no size. Every byte handed out is counted, whichever stream read it.
TEST_F(MemoryFileSystemTest, AFileReadsFromAnyPlaceAndCountsTheBytesHandedOut) {
  auto in = fs_.open_for_reading("dir/file.txt");
  EXPECT_EQ(in->size(), 8u);
  char buffer[8];
  in->seek(5);
  EXPECT_EQ(std::string(buffer, in->read(buffer, 8)), "nts");
  in->seek(1);
  EXPECT_EQ(std::string(buffer, in->read(buffer, 2)), "on");
  // The end itself, one past it and the largest offset there is, which must not wrap round to a
  // place inside the file.
  for (const std::uint64_t past : {std::uint64_t{8}, std::uint64_t{9}, ~std::uint64_t{0}}) {
    in->seek(past);
    EXPECT_EQ(in->read(buffer, 8), 0u) << past;
  }
  // 3 bytes from "nts" and 2 from "on"; the reads past the end add nothing.
  EXPECT_EQ(fs_.bytes_read("other/hard.txt"), 5u);
  EXPECT_EQ(read_all("dir/soft.lnk", 64), "contents");
  // The 5 from before and the 8 of the whole file, read by another stream under another name.
  EXPECT_EQ(fs_.bytes_read("dir/file.txt"), 13u);
  EXPECT_EQ(fs_.open_for_reading("dir/pipe")->size(), std::nullopt);

  // Set while `in` is open: the stream looks at its file on each call and so meets the fault at
  // once.
  fs_.fail_read("dir/file.txt", fault_text::kDeviceIoError, 4);
  in->seek(2);
  EXPECT_EQ(in->read(buffer, 8), 2u);  // up to the bad place
  in->seek(6);
  // Position 6 lies beyond the bad place at 4, and fail_read makes everything from there on fail.
  EXPECT_EQ(fault_message_of([&] { in->read(buffer, 8); }), fault_text::kDeviceIoError);
  in->seek(0);
  EXPECT_EQ(in->read(buffer, 8), 4u);
  fs_.fail_seek("dir/file.txt", fault_text::kDeviceFault);
  const std::optional<Fault> fault = fault_raised_by([&] { in->seek(0); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->message(), fault_text::kDeviceFault);
  // The location tells a failed seek from a failed read, which the message alone could not.
  EXPECT_EQ(fault->location(), host_fault_site::kSeek);
}

TEST_F(MemoryFileSystemTest, WritesLandWhereTheStreamStandsUntilATruncation) {
  auto out = fs_.open_for_writing("other/hard.txt");
  // Opening did not empty the file, so only the first three of its eight bytes change.
  EXPECT_EQ(out->write("CON", 3), 3u);
  EXPECT_EQ(fs_.contents("dir/file.txt"), "CONtents");  // one file under both names
  // Also takes the stream back to 0; without that, "new" would land at position 3.
  out->truncate_to(0);
  EXPECT_EQ(out->write("new", 3), 3u);
  out->close();
  EXPECT_EQ(fs_.contents("dir/file.txt"), "new");

  auto created = fs_.open_for_writing("dir/dangling.lnk");  // creates the link's target
  created->write("made", 4);
  created->close();
  EXPECT_EQ(fs_.contents("dir/gone"), "made");
  // The link was not replaced by a file: it now leads to the one just created.
  EXPECT_EQ(fs_.kind("dir/dangling.lnk"), FileKind::kRegular);
}

TEST_F(MemoryFileSystemTest, ACutKeepsTheFirstBytesAndTheStreamWritesOnFromThere) {
  auto out = fs_.open_for_writing("dir/file.txt");
  EXPECT_EQ(out->position(), 0u);
  out->truncate_to(3);
  EXPECT_EQ(fs_.contents("dir/file.txt"), "con");
  // The position goes to the cut even though nothing was written, and the next byte lands there.
  EXPECT_EQ(out->position(), 3u);
  EXPECT_EQ(out->write("e", 1), 1u);
  EXPECT_EQ(out->position(), 4u);
  EXPECT_EQ(fs_.contents("dir/file.txt"), "cone");
  EXPECT_FALSE(out->is_terminal());
  out->close();
  fs_.add_terminal("dev/tty");
  // Being a terminal is told by the stream alone; the kind stays that of any device.
  EXPECT_TRUE(fs_.open_for_writing("dev/tty")->is_terminal());
  EXPECT_EQ(fs_.kind("dev/tty"), FileKind::kOther);
}

TEST_F(MemoryFileSystemTest, ACapacityCutsWritesShortAndDiscardedBytesAreCounted) {
  fs_.set_capacity("dir/file.txt", 10);
  auto out = fs_.open_for_writing("dir/file.txt");
  out->truncate_to(0);
  EXPECT_EQ(out->write("0123456", 7), 7u);
  // The position is 7 of 10, so 3 of the 6 bytes fit. The short count is the only sign; no fault
  // is raised.
  EXPECT_EQ(out->write("789abc", 6), 3u);
  EXPECT_EQ(out->write("d", 1), 0u);
  EXPECT_EQ(fs_.contents("dir/file.txt"), "0123456789");

  fs_.discard_writes("dir/pipe");
  auto device = fs_.open_for_writing("dir/pipe");
  EXPECT_EQ(device->write("xyz", 3), 3u);
  EXPECT_EQ(device->write("xyz", 3), 3u);
  EXPECT_EQ(fs_.bytes_written("dir/pipe"), 6u);
  // Contents are for files only, so a device has none even after it took 6 bytes.
  EXPECT_EQ(fs_.contents("dir/pipe"), std::nullopt);
}

// Each fault is set under one name and met under another.
TEST_F(MemoryFileSystemTest, FaultsComeFromTheFileWhateverItsName) {
  fs_.fail_read("dir/file.txt", fault_text::kDeviceIoError, 4);
  fs_.set_read_size(3);
  auto in = fs_.open_for_reading("dir/soft.lnk");
  char buffer[8];
  EXPECT_EQ(in->read(buffer, 8), 3u);
  // The read size of 3 would reach byte 6, but the read stops at the bad place at 4, leaving one
  // byte.
  EXPECT_EQ(in->read(buffer, 8), 1u);
  EXPECT_EQ(fault_message_of([&] { in->read(buffer, 8); }), fault_text::kDeviceIoError);

  fs_.fail_write("other/hard.txt", fault_text::kDeviceFault);
  auto out = fs_.open_for_writing("dir/file.txt");
  EXPECT_EQ(fault_message_of([&] { out->write("x", 1); }), fault_text::kDeviceFault);
  // One write fault covers truncation too, and it stays set after the first time it is raised.
  EXPECT_EQ(fault_message_of([&] { out->truncate_to(0); }), fault_text::kDeviceFault);

  fs_.fail_close("dir/file.txt", fault_text::kDiskFull);
  EXPECT_EQ(fs_.open_streams(), 2);
  EXPECT_EQ(fault_message_of([&] { out->close(); }), fault_text::kDiskFull);
  // The failed close still gave up the stream, so only `in` is left.
  EXPECT_EQ(fs_.open_streams(), 1);  // closed all the same
  // Destroys the stream without closing it: it leaves the count, and the close fault set above is
  // not raised.
  in.reset();
  EXPECT_EQ(fs_.open_streams(), 0);
}

TEST_F(MemoryFileSystemTest, NativeNamesTranslateOnlyTheBytesGiven) {
  EXPECT_EQ(fs_.native_name("caf\x82\x90"), "caf\x82\x90");
  fs_.translate('\x82', "\xC3\xA9");
  // One byte may become several: 0x82 turns into two, while 0x90, which has no translation, passes
  // through.
  EXPECT_EQ(fs_.native_name("caf\x82\x90"), "caf\xC3\xA9\x90");
}

}  // namespace
}  // namespace zambro
