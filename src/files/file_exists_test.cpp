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
    fs_.add_directory("only dirs/sub.dat");
    fs_.add_device("pipe.fifo");
    fs_.add_device("/dev/null");
    fs_.add_device("/dev/zero");
    fs_.add_symlink("CONTROL.DAT", "link.dat");
    fs_.add_symlink("gone", "dangling.lnk");
    fs_.add_symlink("folder.dat", "folder.lnk");
  }

  MemoryFileSystem fs_;
};

struct ProbeCase {
  const char* name;
  int answer;
};

const ProbeCase kProbeCases[] = {
    {"CONTROL.DAT", -1},
    {"control.dat", -1},
    {".\\Control.Dat", -1},
    {"*.DAT", -1},
    {"CONTROL.DA?", -1},
    {"control.da?", -1},
    {"?ONTROL.*", -1},
    {"*.xyz", 0},
    {"CONTROL.D?", 0},
    {".hidden", -1},
    {"link.dat", -1},
    {"dangling.lnk", 0},
    {"folder.lnk", 0},
    {"folder.dat", 0},
    {"folder.*", 0},
    {"only dirs\\*.dat", 0},
    {"pipe.fifo", 0},
    {"pipe.*", 0},
    {"/dev/null", 0},
    {"/dev/zero", 0},
    {"/dev/nul?", 0},
    {"blank ", -1},
    {"blank", 0},
    {"CONTROL.DAT ", 0},
    {" CONTROL.DAT", 0},
    {"nowhere\\CONTROL.DAT", 0},
    {"CONTROL.DAT\\", 0},
    {"CONTROL.DAT\\x", 0},
    {"C:CONTROL.DAT", 0},
    {"C:\\CONTROL.DAT", 0},
    {"*\\CONTROL.DAT", 0},
    {"CONTROL.DAT\x01", 0},
    {"", 0},
};

TEST_F(FileExistsTest, AnswersForRegularFilesOnly) {
  for (const ProbeCase& c : kProbeCases) {
    EXPECT_EQ(FileExists(fs_, c.name), c.answer) << '"' << c.name << '"';
  }
}

TEST_F(FileExistsTest, ANulByteDoesNotCutTheNameShort) {
  EXPECT_EQ(FileExists(fs_, std::string("CONTROL.DAT\0.bak", 16)), 0);
}

TEST_F(FileExistsTest, NoLengthLimitButTheHostsOwn) {
  fs_.add_file("a/" + std::string(70, 'b'), "x");
  EXPECT_EQ(FileExists(fs_, "A\\" + std::string(70, 'B')), -1);
  EXPECT_EQ(FileExists(fs_, std::string(5000, 'x')), 0);
}

TEST_F(FileExistsTest, AnExistingFileCanStillRefuseToOpen) {
  // Probing opens nothing; the open that follows reports the refusal.
  EXPECT_EQ(FileExists(fs_, "folder.dat\\..\\folder.dat"), 0);
  fs_.add_file("in.dat", "line\r\n");
  Channels channels(fs_);
  EXPECT_EQ(FileExists(fs_, "IN.DAT"), -1);
  channels.open_for_reading("IN.DAT", 1);
  EXPECT_EQ(channels.read_line(1), "line");
}

}  // namespace
}  // namespace zambro
