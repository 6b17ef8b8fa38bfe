#include "files/path_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace zambro
