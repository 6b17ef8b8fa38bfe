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
    {"readonly.dat", true},
    {"secret.dat", true},
    {"link.dat", true},
    {"dangling.lnk", false},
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
  EXPECT_FALSE(file_exists(fs_, std::string("CONTROL.DAT\0.bak", 16)));
}

TEST_F(FileExistsTest, NoLengthLimitButTheHostsOwn) {
  const std::string deep = "a/" + std::string(70, 'b');
  make_directory("a");
  write_file(deep, "x");
  EXPECT_TRUE(file_exists(fs_, "A\\" + std::string(70, 'B')));
  EXPECT_FALSE(file_exists(fs_, std::string(5000, 'x')));
}

TEST_F(FileExistsTest, AnExistingFileCanStillRefuseToOpen) {
  // Probing opens nothing; the open that follows reports the refusal.
  EXPECT_FALSE(file_exists(fs_, "folder.dat\\..\\folder.dat"));
  write_file("in.dat", "line\r\n");
  Channels channels(fs_);
  EXPECT_TRUE(file_exists(fs_, "IN.DAT"));
  channels.open_for_reading("IN.DAT", 1);
  EXPECT_EQ(channels.read_line(1), "line");
}

}  // namespace
}  // namespace zambro
