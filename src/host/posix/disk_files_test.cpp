// The files layer on this host's real disk: what only a real one shows, such as permissions,
// named pipes, devices, symbolic links, the umask, UTF-8 names and reads of a whole buffer. The
// rules themselves are tested on the in-memory file system, beside the files layer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "files/channels.h"
#include "files/file_exists.h"
#include "files/line_reader.h"
#include "host/posix/file_system_posix.h"
#include "testing/fault_testing.h"
#include "testing/scratch_directory.h"
#include "text/fault.h"

namespace zambro {
namespace {

namespace fs = std::filesystem;

// Each test works in a scratch directory made current, so relative names reach the real disk. The
// member order matters: channels_ is built on fs_, so fs_ comes first and outlives it, and the
// directory outlives both.
class DiskFiles : public ::testing::Test {
 protected:
  DiskFiles() {
    scratch_.become_current();
    scratch_.write("in.txt", "line\r\n");
    scratch_.write("compare.rpt", "");
    scratch_.make_directory("folder");
  }

  ScratchDirectory scratch_;
  PosixFileSystem fs_;
  Channels channels_{fs_};
};

TEST_F(DiskFiles, TheProbeCountsRegularFilesWhateverTheirPermissionsAndPipes) {
  scratch_.write("readonly.dat", "x");
  fs::permissions("readonly.dat", fs::perms::owner_read);
  scratch_.write("secret.dat", "x");
  fs::permissions("secret.dat", fs::perms::none);
  ASSERT_EQ(::mkfifo("pipe.fifo", 0666), 0);
  fs::create_symlink("in.txt", "link.dat");
  fs::create_symlink("gone", "dangling.lnk");
  const std::string too_long(5000, 'x');  // longer than the host takes
  // LINK.DAT finds link.dat whatever the case and counts because its target is a regular file;
  // dangling.lnk has no target. A pipe counts by its exact name only, not through a pattern, and
  // devices count neither way.
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"readonly.dat", true}, {"secret.dat", true}, {"LINK.DAT", true},   {"dangling.lnk", false},
      {"pipe.fifo", true},    {"pipe.*", false},    {"folder", false},    {"/dev/null", false},
      {"/dev/zero", false},   {"/dev/nul?", false}, {"in.txt\\x", false}, {too_long.c_str(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(file_exists(fs_, c.name), c.exists) << c.name;
}

// The fault's message and, after "/", its explanation: the system's reason where it had one.
template <typename Operation>
std::string explained_fault_of(Operation operation) {
  // An operation that raises nothing gives a text too, so a missing fault shows up as a plain
  // mismatch.
  const std::optional<Fault> fault = fault_raised_by(operation);
  if (!fault) return "no fault";
  return std::string(fault->message()) + " / " + fault->explanation();
}

TEST_F(DiskFiles, RefusalsCarryTheOperatorsMessagesAndTheSystemsReasons) {
  fs::create_symlink("compare.rpt", "report.lnk");
  // Channel 3 stays open, so the link below is refused for leading to the same file, though its
  // name differs.
  channels_.open_for_writing("compare.rpt", 3);
  EXPECT_EQ(explained_fault_of([&] { channels_.open_for_writing("report.lnk", 4); }),
            "File already open / the file is open already, under this or another name");
  EXPECT_EQ(explained_fault_of([&] { channels_.open_for_reading("missing.txt", 1); }),
            "File not found / No such file or directory");
  EXPECT_EQ(explained_fault_of([&] { channels_.open_for_reading("nowhere\\in.txt", 1); }),
            "Path not found / No such file or directory");
  // Here in.txt is a file used as a directory, so the system's reason differs from that of a
  // missing directory while the message stays the same.
  EXPECT_EQ(explained_fault_of([&] { channels_.open_for_reading("in.txt\\x", 1); }),
            "Path not found / Not a directory");
  EXPECT_EQ(explained_fault_of([&] { channels_.open_for_reading("folder", 1); }),
            "Path/File access error / Is a directory");
  EXPECT_EQ(explained_fault_of([&] { channels_.open_for_writing("FOLDER", 1); }),
            "Path/File access error / Is a directory");
  // Linux's /dev/full opens normally but fails writes for lack of space. The short row is still
  // buffered after write_item, so the fault comes out at close.
  channels_.open_for_writing("/dev/full", 2);
  channels_.write_item(2, "row");
  EXPECT_EQ(explained_fault_of([&] { channels_.close(2); }), "Disk full / No space left on device");
}

TEST_F(DiskFiles, TheCurrentDirectoryIsAbsoluteWithoutLinks) {
  // The link leads back to the scratch directory itself, so entering through it gives a path whose
  // last part must be resolved away.
  fs::create_directory_symlink(fs::current_path(), "here");
  fs::current_path("here");
  EXPECT_EQ(fs_.current_directory(), fs::canonical(scratch_.path()).string());
}

TEST_F(DiskFiles, CreatedFilesFollowTheUmask) {
  // The umask belongs to the whole process, so it is put back before the assertions, where a
  // failure could leave the test early. The expected 0644 is 0666 without the bits of 022.
  const mode_t previous = ::umask(022);
  channels_.open_for_writing("new.rpt", 3);
  channels_.close(3);
  ::umask(previous);
  struct stat status {};
  ASSERT_EQ(::stat("new.rpt", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(DiskFiles, TypedCodePage437NamesFindTheirUtf8Files) {
  // The name on disk holds a capital É in UTF-8, while byte 82 is the small é in code page 437, so
  // the match needs both conversion and case folding beyond ASCII. The same byte in the content
  // comes back unchanged.
  scratch_.write("CAF\xC3\xA9.TXT", "caf\x82\r\n");
  channels_.open_for_reading("caf\x82.txt", 1);
  EXPECT_EQ(channels_.read_line(1), "caf\x82");
}

TEST_F(DiskFiles, ALineEndAcrossAWholeBufferReadsAsOne) {
  // The disk fills the reader's buffer to its last byte, so the CR ends one read, the LF begins
  // the next.
  const std::string filler(30000, 'f');
  std::string text;
  int fillers = 0;
  for (; LineReader::kBufferSize - text.size() > filler.size() + 3; ++fillers) {
    text += filler + "\r\n";
  }
  const std::string last(LineReader::kBufferSize - 1 - text.size(), 'x');
  scratch_.write("big.txt", text + last + "\r\nnext");
  channels_.open_for_reading("big.txt", 1);
  for (int i = 0; i < fillers; ++i) EXPECT_EQ(channels_.read_line(1), filler);
  EXPECT_EQ(channels_.read_line(1), last);
  EXPECT_EQ(channels_.read_line(1), "next");
  // The last line has no line end, yet it is read whole before the end of file is reported.
  EXPECT_TRUE(channels_.end_of_file(1));
}

TEST_F(DiskFiles, WrittenBytesReachTheDisk) {
  // The old content is far longer than the new row, so bytes left over from it would show in the
  // final comparison.
  scratch_.write("compare.rpt", std::string(10000, 'o'));
  channels_.open_for_writing("COMPARE.RPT", 3);
  channels_.write_item(3, "row");
  channels_.end_line(3);
  channels_.close(3);
  EXPECT_EQ(scratch_.read("compare.rpt"), "row\r\n");
}

}  // namespace
}  // namespace zambro
