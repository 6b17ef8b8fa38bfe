// A file of paths made on Windows, given as standard input: Notepad writes UTF-8 after a
// byte-order mark with CR LF line ends, PowerShell 5.1's `>` writes UTF-16, little-endian,
// after its mark. Either gives the very run that the plain file of the same paths gives; a
// line that UTF-16 cannot carry, or that holds a character code page 437 lacks, ends the run
// as a malformed UTF-8 line does, naming the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "program_run.h"
#include "testing/scratch_directory.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;

// The accented name is where a wrong reading of the file shows: on the disk it is UTF-8.
constexpr std::u16string_view kPaths = u"LOCAL.DAT\r\nCaf\u00e9.DAT\r\nRNET.CFG\r\n";
constexpr std::string_view kPlainPaths = "LOCAL.DAT\nCaf\xC3\xA9.DAT\nRNET.CFG\n";

std::string utf16(std::u16string_view units, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : units) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

std::string utf8(std::u16string_view ascii_and_latin1) {
  std::string bytes;
  for (char16_t unit : ascii_and_latin1) {
    if (unit < 0x80) {
      bytes += static_cast<char>(unit);
    } else {
      bytes += static_cast<char>(0xC0 | unit >> 6);
      bytes += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return bytes;
}

struct PathFileRun {
  ProgramResult result;
  std::string report;
};

// zambro --check with `paths_file` as its standard input, redirected from the file, in a
// directory of its own that holds the examples and the accented host list.
PathFileRun run_with_paths_file(const std::string& paths_file) {
  ScratchDirectory work;
  copy_examples(work);
  fs::copy_file(work.path() / "HOST.DAT", work.path() / "Caf\xC3\xA9.DAT");
  work.write("paths.txt", paths_file);
  PathFileRun run;
  run.result = run_program(work.path(), {"--check"}, "",
                           RunOptions{.launcher = {"sh", "-c", "exec \"$@\" <paths.txt", "sh"}});
  if (work.exists("compare.rpt")) run.report = work.read("compare.rpt");
  return run;
}

struct SameRunCase {
  const char* name;
  std::string paths_file;
};
void PrintTo(const SameRunCase& c, std::ostream* os) {
  *os << c.name;
}

const SameRunCase kSameRunCases[] = {
    {"NotepadUtf8WithMark", "\xEF\xBB\xBF" + utf8(kPaths)},
    {"PowerShellUtf16LittleEndian", utf16(kPaths, false)},
    {"Utf16BigEndianWithLineFeeds", utf16(u"LOCAL.DAT\nCaf\u00e9.DAT\nRNET.CFG\n", true)},
};

class WindowsPathFile : public testing::TestWithParam<SameRunCase> {};

TEST_P(WindowsPathFile, GivesTheRunOfThePlainFile) {
  static const PathFileRun kPlain = run_with_paths_file(std::string(kPlainPaths));
  // A complete run, whose check finds the examples' faults (status 4).
  ASSERT_EQ(kPlain.result.exit_status, 4) << kPlain.result.out << kPlain.result.err;
  ASSERT_FALSE(kPlain.report.empty());
  ASSERT_NE(kPlain.result.out.find("Caf\xC3\xA9.DAT"), std::string::npos) << kPlain.result.out;

  const PathFileRun run = run_with_paths_file(GetParam().paths_file);
  EXPECT_EQ(run.result.exit_status, kPlain.result.exit_status) << run.result.err;
  EXPECT_EQ(run.result.out, kPlain.result.out);
  EXPECT_EQ(run.result.err, kPlain.result.err);
  EXPECT_EQ(run.report, kPlain.report);
}

INSTANTIATE_TEST_SUITE_P(Files, WindowsPathFile, testing::ValuesIn(kSameRunCases),
                         [](const testing::TestParamInfo<SameRunCase>& test) {
                           return test.param.name;
                         });

struct RefusedCase {
  const char* name;
  std::string paths_file;
  std::string note;
};
void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

const RefusedCase kRefusedCases[] = {
    {"MarkInsideTheFile", "LOCAL.DAT\r\n\xEF\xBB\xBFHOST.DAT\r\nRNET.CFG\r\n",
     "input line 2: U+FEFF is not in code page 437"},
    {"Utf16OutsideTheCodePage", utf16(u"LOCAL.DAT\r\n\u65e5.DAT\r\nRNET.CFG\r\n", false),
     "input line 2: U+65E5 is not in code page 437"},
    {"Utf16UnpairedSurrogate", utf16(u"LOCAL.DAT\r\nA\xD83D.DAT\r\nRNET.CFG\r\n", false),
     "input line 2: unpaired surrogate D83D is not UTF-16"},
    {"Utf16OddByteCount", utf16(u"LOCAL.DAT\r\nHOST.DAT\r\n", false) + "R",
     "input line 3: odd last byte 52 is not UTF-16"},
};

class RefusedPathFile : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPathFile, EndsTheRunNamingTheLine) {
  const PathFileRun run = run_with_paths_file(GetParam().paths_file);
  EXPECT_EQ(run.result.exit_status, 3) << run.result.out;
  EXPECT_EQ(run.result.err, "zambro: " + GetParam().note + "\n");
  EXPECT_NE(run.result.out.find(GetParam().note), std::string::npos) << run.result.out;
  EXPECT_EQ(run.report, "");
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedPathFile, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& test) {
                           return test.param.name;
                         });

}  // namespace
}  // namespace zambro::e2e
