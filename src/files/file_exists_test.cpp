#include "files/file_exists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "files/channels.h"
#include "files/test_scratch_directory.h"
#include "host/posix_file_system.h"
#include "text/fault.h"

namespace zambro {
namespace {

class FileExistsTest : public testing::ScratchDirectoryTest {
 protected:
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    write_file("CONTROL.DAT", "x");
    write_file(".hidden", "x");
    write_file("readonly.dat", "x");
    std::filesystem::permissions("readonly.dat", std::filesystem::perms::owner_read);
    write_file("secret.dat", "x");
    std::filesystem::permissions("secret.dat", std::filesystem::perms::none);
    write_file("blank ", "x");
    make_directory("folder.dat");
    make_directory("only dirs/sub.dat");
    ASSERT_EQ(::mkfifo("pipe.fifo", 0666), 0);
    std::filesystem::create_symlink("CONTROL.DAT", "link.dat");
    std::filesystem::create_symlink("gone", "dangling.lnk");
  }

  PosixFileSystem fs_;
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
    {"readonly.dat", -1},
    {"secret.dat", -1},
    {"link.dat", -1},
    {"dangling.lnk", 0},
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
  const std::string deep = "a/" + std::string(70, 'b');
  make_directory("a");
  write_file(deep, "x");
  EXPECT_EQ(FileExists(fs_, "A\\" + std::string(70, 'B')), -1);
  EXPECT_EQ(FileExists(fs_, std::string(5000, 'x')), 0);
}

TEST_F(FileExistsTest, AnExistingFileCanStillRefuseToOpen) {
  // Probing opens nothing; the open that follows reports the refusal.
  EXPECT_EQ(FileExists(fs_, "folder.dat\\..\\folder.dat"), 0);
  write_file("in.dat", "line\r\n");
  Channels channels(fs_);
  EXPECT_EQ(FileExists(fs_, "IN.DAT"), -1);
  channels.open_for_reading("IN.DAT", 1);
  EXPECT_EQ(channels.read_line(1), "line");
}

}  // namespace
}  // namespace zambro
