#include "files/path_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/test_scratch_directory.h"
#include "host/posix_file_system.h"
#include "text/fault.h"

namespace zambro {
namespace {

struct MappingCase {
  const char* label;
  std::vector<std::string> files;  // created in the scratch directory, directories as needed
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

class PathMappingTest : public testing::ScratchDirectoryTest {
 protected:
  PosixFileSystem fs_;
};

TEST_F(PathMappingTest, MapsTypedNamesOntoTheFilesThere) {
  for (const MappingCase& c : kMappingCases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all("work");
    make_directory("work");
    std::filesystem::current_path("work");
    for (const std::string& file : c.files) {
      const std::filesystem::path path(file);
      if (path.has_parent_path()) make_directory(path.parent_path());
      write_file(file, "x");
    }
    EXPECT_EQ(native_path_for_opening(fs_, c.typed), c.native);
    std::filesystem::current_path(scratch());
  }
}

TEST_F(PathMappingTest, AnAbsoluteNameStartsAtTheRoot) {
  make_directory("Abs");
  write_file("Abs/file", "x");
  std::string typed = scratch().string() + "\\abs\\FILE";
  EXPECT_EQ(native_path_for_opening(fs_, typed), scratch().string() + "/Abs/file");
}

TEST_F(PathMappingTest, ADrivePrefixNamesNothing) {
  make_directory("C:");  // even a directory of that name on this host
  write_file("C:/in.txt", "x");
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
    EXPECT_EQ(map_directory_part(fs_, c.typed).has_value(), c.mapped) << c.typed;
  }
  try {
    native_path_for_opening(fs_, "C:in.txt");
    ADD_FAILURE() << "a drive prefix was opened";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.message(), fault_text::kPathNotFound);
  }
}

}  // namespace
}  // namespace zambro
