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
    fs_.add_pipe("pipe.fifo", "x");
    fs_.add_device("socket");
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
    {"pipe.fifo", true},
    {"PIPE.FIFO", true},
    {"pipe.*", false},  // a pattern never leads to a pipe
    {"socket", false},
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

TEST_F(FileExistsTest, AnswersForRegularFilesAndPipes) {
  for (const ProbeCase& c : kProbeCases) {
    EXPECT_EQ(file_exists(fs_, c.name), c.exists) << '"' << c.name << '"';
  }
}

// Standard input is an input like any pipe, unless the keys come from it.
TEST_F(FileExistsTest, StandardInputIsNoInputWhileTheKeysComeFromIt) {
  fs_.add_pipe("dev/fd/0", "x");
  fs_.add_symlink("fd/0", "dev/stdin");
  fs_.make_standard_stream("standard input", "dev/fd/0");
  fs_.make_standard_stream("standard output", "pipe.fifo");  // an output is never the keys
  const struct {
    const char* path;
    StandardInput standard_input;
    InputStanding standing;
  } cases[] = {
      {"dev/stdin", StandardInput::kFree, InputStanding::kInput},
      {"dev/stdin", StandardInput::kKeys, InputStanding::kKeys},
      {"dev/fd/0", StandardInput::kKeys, InputStanding::kKeys},
      {"pipe.fifo", StandardInput::kKeys, InputStanding::kInput},
      {"CONTROL.DAT", StandardInput::kKeys, InputStanding::kInput},
      {"folder.dat", StandardInput::kFree, InputStanding::kDirectory},
      {"socket", StandardInput::kFree, InputStanding::kOther},
      {"nowhere", StandardInput::kFree, InputStanding::kMissing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(input_standing(fs_, c.path, c.standard_input), c.standing);
    EXPECT_EQ(file_exists(fs_, PathName::given(c.path), c.standard_input),
              c.standing == InputStanding::kInput);
  }
}

TEST_F(FileExistsTest, ANulByteDoesNotCutTheNameShort) {
  // The explicit length of 16 (11 bytes, the NUL, then 4) keeps what follows the NUL. Cut at the
  // NUL, the name would be CONTROL.DAT, which exists.
  EXPECT_FALSE(file_exists(fs_, std::string("CONTROL.DAT\0.bak", 16)));
}

// A typed name never holds a control byte (the keys have none), but a name given on the command
// line is the host's own bytes: a Tab, ESC or newline in it names a file as any other byte does,
// and the open that follows the probe takes the same name. Only a NUL could not reach the host.
TEST_F(FileExistsTest, AGivenNameMayHoldControlCharacters) {
  const std::string names[] = {"a\tb.DAT", "\x1b]0;T\a.DAT", "line\nend.DAT", "cr\r"};
  Channels channels(fs_);
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    fs_.add_file(name, "line\r\n");
    EXPECT_TRUE(file_exists(fs_, PathName::given(name)));
    EXPECT_FALSE(file_exists(fs_, PathName::typed(name)));
    channels.open_for_reading(PathName::given(name), 1);
    EXPECT_EQ(channels.read_line(1), "line");
    channels.close_all();
  }
  fs_.add_file("nul", "x");
  EXPECT_FALSE(file_exists(fs_, PathName::given(std::string("nul\0", 4))));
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
