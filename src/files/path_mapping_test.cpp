#include "files/path_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/channels.h"
#include "files/file_exists.h"
#include "testing/memory_file_system.h"
#include "text/fault.h"

namespace zambro {
namespace {

struct MappingCase {
  const char* label;
  std::vector<std::string> files;  // created with the directories they need
  std::string typed;
  std::string native;
};

const std::vector<MappingCase> kMappingCases = {
    {"backslash separates", {"sub/in.txt"}, "sub\\in.txt", "sub/in.txt"},
    {"slash separates", {"sub/in.txt"}, "sub/in.txt", "sub/in.txt"},
    {"doubled separators", {"sub/in.txt"}, "sub\\\\in.txt", "sub/in.txt"},
    {"any case finds the file", {"Data.Txt"}, "DATA.TXT", "Data.Txt"},
    {"any case finds the directories",
     {"Rnet/Config/rnet.cfg"},
     "RNET\\CONFIG\\RNET.CFG",
     "Rnet/Config/rnet.cfg"},
    {"the exact name wins", {"ABC", "abc", "Abc"}, "abc", "abc"},
    {"else the first in byte order", {"abc", "aBc", "ABc"}, "Abc", "ABc"},
    {"code page 437 letters become UTF-8", {"caf\xC3\xA9.txt"}, "caf\x82.txt", "caf\xC3\xA9.txt"},
    {"and keep their own case", {"CAF\xC3\xA9.TXT"}, "caf\x82.txt", "CAF\xC3\xA9.TXT"},
    {"non-ASCII letters have no case", {"caf\xC3\x89.txt"}, "caf\x82.txt", "caf\xC3\xA9.txt"},
    {"dot components pass unchanged",
     {"sub/in.txt", "Top.txt"},
     ".\\SUB\\..\\top.txt",
     "./sub/../Top.txt"},
    {"a missing name stays as typed", {"other"}, "NEW.RPT", "NEW.RPT"},
    {"trailing blanks are part of the name", {"in.txt", "IN.TXT "}, "in.txt ", "IN.TXT "},
};

// The host's own code page 437 to UTF-8 is tested with the host; é stands for it here.
void translate_like_the_host(MemoryFileSystem& fs) {
  fs.translate('\x82', "\xC3\xA9");
}

TEST(PathMapping, MapsTypedNamesOntoTheFilesThere) {
  for (const MappingCase& c : kMappingCases) {
    SCOPED_TRACE(c.label);
    MemoryFileSystem fs;
    translate_like_the_host(fs);
    for (const std::string& file : c.files) fs.add_file(file, "x");
    EXPECT_EQ(native_path_for_opening(fs, c.typed), c.native);
  }
}

// A name given in native bytes takes the same lookup, its bytes unconverted: é given in UTF-8
// stays é, and a byte that a typed name would convert stays that byte.
TEST(PathMapping, NativeNamesKeepTheirBytes) {
  const struct {
    const char* label;
    std::string given;
    std::string native;
  } cases[] = {
      {"UTF-8 letters and any ASCII case", "SUB\\caf\xC3\xA9.TXT", "Sub/caf\xC3\xA9.txt"},
      {"a byte no typed name keeps", "sub/caf\x82.txt", "Sub/caf\x82.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryFileSystem fs;
    translate_like_the_host(fs);
    fs.add_file("Sub/caf\xC3\xA9.txt", "x");
    fs.add_file("Sub/caf\x82.txt", "y");
    EXPECT_EQ(native_path_for_opening(fs, PathName::given(c.given)), c.native);
    EXPECT_EQ(map_directory_part(fs, PathName::given(c.given))->directory, "Sub/");
  }
}

TEST(PathMapping, AnAbsoluteNameStartsAtTheRoot) {
  MemoryFileSystem fs;
  fs.add_file("/Top/Abs/file", "x");
  EXPECT_EQ(native_path_for_opening(fs, "\\top\\abs\\FILE"), "/Top/Abs/file");
  EXPECT_EQ(native_path_for_opening(fs, "/TOP/ABS/new"), "/Top/Abs/new");
}

TEST(PathMapping, ALinkedDirectoryIsFollowed) {
  MemoryFileSystem fs;
  fs.add_file("real/Data.Txt", "x");
  fs.add_symlink("real", "Linked");
  EXPECT_EQ(native_path_for_opening(fs, "linked\\data.txt"), "Linked/Data.Txt");
}

TEST(PathMapping, ADrivePrefixNamesNothing) {
  MemoryFileSystem fs;
  fs.add_file("C:/in.txt", "x");  // even a directory of that name on this host
  struct Case {
    const char* typed;
    bool mapped;
  };
  // Only a letter A to Z, of either case, before the colon makes a drive.
  const Case cases[] = {
      {"C:\\in.txt", false}, {"c:in.txt", false}, {"a:x", false}, {"Z:x", false},
      {"1:in.txt", true},    {"@:x", true},       {"[:x", true},  {"`:x", true},
      {"{:x", true},         {":x", true},        {"C", true},    {"\x83:x", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map_directory_part(fs, c.typed).has_value(), c.mapped) << c.typed;
  }
  try {
    native_path_for_opening(fs, "C:in.txt");
    ADD_FAILURE() << "a drive prefix was opened";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.message(), fault_text::kPathNotFound);
  }
}

// The homes of the tilde cases: the running user's, another user's written with a trailing
// separator, and the root as a home.
void add_homes(MemoryFileSystem& fs) {
  fs.set_home("", "/home/op");
  fs.set_home("sysop", "/srv/bbs/");
  fs.set_home("caf\xC3\xA9", "/home/cafe");
  fs.set_home("root", "/");
}

const std::vector<MappingCase> kHomeCases = {
    {"~ and a slash", {"/home/op/LOCAL.DAT"}, "~/LOCAL.DAT", "/home/op/LOCAL.DAT"},
    {"~ and a backslash", {"/home/op/LOCAL.DAT"}, "~\\local.dat", "/home/op/LOCAL.DAT"},
    {"components after it are looked up",
     {"/home/op/Bbs/Host.Dat"},
     "~/BBS\\HOST.DAT",
     "/home/op/Bbs/Host.Dat"},
    {"doubled separators after it", {"/home/op/LOCAL.DAT"}, "~//LOCAL.DAT", "/home/op/LOCAL.DAT"},
    {"a named user's home", {"/srv/bbs/rnet.cfg"}, "~sysop/RNET.CFG", "/srv/bbs/rnet.cfg"},
    {"a user name in code page 437", {"/home/cafe/x"}, "~caf\x82/x", "/home/cafe/x"},
    {"the root as a home", {"/x"}, "~root/x", "/x"},
    {"~ alone is the home itself", {"/home/op/x"}, "~", "/home/op"},
    {"~user alone", {"/srv/bbs/x"}, "~sysop", "/srv/bbs"},
    // The home directory is the host's path, not a typed one: it is not looked up in any case.
    {"the home as it stands", {"/HOME/OP/LOCAL.DAT"}, "~/LOCAL.DAT", "/home/op/LOCAL.DAT"},
    {"an unknown user as typed", {"~Nobody/X.DAT"}, "~nobody\\x.dat", "~Nobody/X.DAT"},
    {"a user named ~ is not known", {"~~/x"}, "~~/x", "~~/x"},
    {"~ inside a name", {"a~/x"}, "a~/x", "a~/x"},
    {"~ after a leading separator", {"/~/x"}, "/~/x", "/~/x"},
    {"~ as a later component", {"sub/~/x"}, "sub/~/x", "sub/~/x"},
};

TEST(PathMapping, ATildeAtTheStartIsAHomeDirectory) {
  for (const MappingCase& c : kHomeCases) {
    SCOPED_TRACE(c.label);
    MemoryFileSystem fs;
    translate_like_the_host(fs);
    add_homes(fs);
    for (const std::string& file : c.files) fs.add_file(file, "x");
    EXPECT_EQ(native_path_for_opening(fs, c.typed), c.native);
  }
}

// The probe and the opening see the same file; a directory named "~" is no home.
TEST(PathMapping, ATypedHomeIsProbedAndOpenedAlike) {
  MemoryFileSystem fs;
  add_homes(fs);
  fs.add_file("/home/op/In.Dat", "line\r\n");
  fs.add_file("~/In.Dat", "not this one\r\n");
  EXPECT_TRUE(file_exists(fs, "~\\IN.DAT"));
  EXPECT_TRUE(file_exists(fs, "~/IN.*"));
  EXPECT_FALSE(file_exists(fs, "~"));
  EXPECT_FALSE(file_exists(fs, "~/"));
  Channels channels(fs);
  EXPECT_EQ(channels.open_for_reading("~\\IN.DAT", 1), "/home/op/In.Dat");
  EXPECT_EQ(channels.read_line(1), "line");
}

// Without a home for the running user, "~" is a name like any other.
TEST(PathMapping, WithoutAHomeATildeIsTakenAsTyped) {
  MemoryFileSystem fs;
  fs.add_file("~/In.Dat", "x");
  EXPECT_EQ(native_path_for_opening(fs, "~\\in.dat"), "~/In.Dat");
  EXPECT_TRUE(file_exists(fs, "~/IN.DAT"));
}

}  // namespace
}  // namespace zambro
