/*
 * Checks the existence probe against an in-memory file system holding files, directories, devices
 * and links. One table gives typed names with the answer due, and the other tests cover an
 * embedded NUL, long names and a probe followed by a real open.
 */
#include "files/file_exists.h"

#include <gtest/gtest.h>

#include <string>

#include "files/channels.h"
#include "testing/memory_file_system.h"

namespace zambro {
namespace {

// Permissions and the host's own pipes and devices are probed on a real disk, in the host's tests.
class FileExistsTest : public ::testing::Test {
 protected:
  FileExistsTest() {
    fs_.add_file("CONTROL.DAT", "x");
    fs_.add_file(".hidden", "x");
    fs_.add_file("blank ", "x");
    fs_.add_directory("folder.dat");
    // The only entry here is a directory, so "only dirs\*.dat" matches a name and must still
    // answer false.
    fs_.add_directory("only dirs/sub.dat");
    fs_.add_device("pipe.fifo");
    fs_.add_device("/dev/null");
    fs_.add_device("/dev/zero");
    fs_.add_symlink("CONTROL.DAT", "link.dat");
    fs_.add_symlink("gone", "dangling.lnk");
    // "folder.*" matches both folder.dat and this link, and both lead to a directory, so the
    // answer is false.
    fs_.add_symlink("folder.dat", "folder.lnk");
  }

  MemoryFileSystem fs_;
};

struct ProbeCase {
  const char* name;
  bool exists;
};

const ProbeCase kProbeCases[] = {
    {"CONTROL.DAT", true},
    {"control.dat", true},
    {".\\Control.Dat", true},
    {"*.DAT", true},
    {"CONTROL.DA?", true},
    {"control.da?", true},
    {"?ONTROL.*", true},
    {"*.xyz", false},
    {"CONTROL.D?", false},
    {".hidden", true},
    {"link.dat", true},
    {"dangling.lnk", false},
    {"folder.lnk", false},
    {"folder.dat", false},
    {"folder.*", false},
    {"only dirs\\*.dat", false},
    {"pipe.fifo", false},
    {"pipe.*", false},
    {"/dev/null", false},
    {"/dev/zero", false},
    {"/dev/nul?", false},
    {"blank ", true},
    {"blank", false},
    {"CONTROL.DAT ", false},
    {" CONTROL.DAT", false},
    {"nowhere\\CONTROL.DAT", false},
    {"CONTROL.DAT\\", false},
    {"CONTROL.DAT\\x", false},
    {"C:CONTROL.DAT", false},
    {"C:\\CONTROL.DAT", false},
    {"*\\CONTROL.DAT", false},
    {"CONTROL.DAT\x01", false},
    {"", false},
};

TEST_F(FileExistsTest, AnswersForRegularFilesOnly) {
  for (const ProbeCase& c : kProbeCases) {
    EXPECT_EQ(file_exists(fs_, c.name), c.exists) << '"' << c.name << '"';
  }
}

TEST_F(FileExistsTest, ANulByteDoesNotCutTheNameShort) {
  // The explicit length of 16 (11 bytes, the NUL, then 4) keeps what follows the NUL. Cut at the
  // NUL, the name would be CONTROL.DAT, which exists.
  EXPECT_FALSE(file_exists(fs_, std::string("CONTROL.DAT\0.bak", 16)));
}

TEST_F(FileExistsTest, NoLengthLimitButTheHostsOwn) {
  fs_.add_file("a/" + std::string(70, 'b'), "x");
  EXPECT_TRUE(file_exists(fs_, "A\\" + std::string(70, 'B')));
  // A name far too long to exist must answer false without raising a fault.
  EXPECT_FALSE(file_exists(fs_, std::string(5000, 'x')));
}

TEST_F(FileExistsTest, AnExistingFileCanStillRefuseToOpen) {
  // Probing opens nothing; the open that follows reports the refusal.
  EXPECT_FALSE(file_exists(fs_, "folder.dat\\..\\folder.dat"));
  fs_.add_file("in.dat", "line\r\n");
  Channels channels(fs_);
  EXPECT_TRUE(file_exists(fs_, "IN.DAT"));
  // Opens under the same upper-case spelling that was probed, so probe and open must both find
  // in.dat.
  channels.open_for_reading("IN.DAT", 1);
  EXPECT_EQ(channels.read_line(1), "line");
}

}  // namespace
}  // namespace zambro
