// The Win32 file system on a real disk (under wine in CI): names found in any case by the
// system, UTF-16 names both ways, drive letters, Windows' own identity behind the report's
// refusals, and the messages of the system's refusals.
#include "host/win32/file_system_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "files/path_mapping.h"
#include "files/write_target.h"
#include "testing/scratch_directory.h"
#include "text/fault.h"

namespace zambro {
namespace {

namespace fs = std::filesystem;

std::string read_all(InputStream& in) {
  std::string bytes(64, '\0');
  bytes.resize(in.read(bytes.data(), bytes.size()));
  return bytes;
}

class Win32FileSystemTest : public ::testing::Test {
 protected:
  Win32FileSystemTest() { work_.become_current(); }
  ScratchDirectory work_;
  Win32FileSystem files_;
};

TEST_F(Win32FileSystemTest, TheSystemFindsANameInAnyCase) {
  work_.write("Dir/Local.Dat", "local");
  for (const char* typed : {"DIR\\LOCAL.DAT", "dir/local.dat", "Dir\\Local.Dat"}) {
    SCOPED_TRACE(typed);
    const std::string native = native_path_for_opening(files_, typed);
    EXPECT_EQ(files_.kind(native), FileKind::kRegular);
    EXPECT_EQ(files_.identity(native), files_.identity("Dir/Local.Dat"));
    EXPECT_EQ(read_all(*files_.open_for_reading(native)), "local");
  }
}

TEST_F(Win32FileSystemTest, NamesAreUtf16ToTheSystemAndUtf8ToTheProgram) {
  // A typed code page 437 letter (82h is e acute) reaches the file that the system names in
  // UTF-16; a name outside the code page comes back from a listing as UTF-8.
  // Written through wide names, as the system holds them.
  fs::create_directory(work_.path() / L"CAF\u00e9");
  std::ofstream(work_.path() / L"CAF\u00e9" / L"HOST.DAT") << "host";
  std::ofstream(work_.path() / L"\u65e5\u672c.DAT") << "jp";
  EXPECT_EQ(files_.native_name("CAF\x82"), "CAF\xc3\xa9");
  const std::string native = native_path_for_opening(files_, "caf\x82\\host.dat");
  EXPECT_EQ(read_all(*files_.open_for_reading(native)), "host");
  std::vector<std::string> names = files_.list_directory(".");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CAF\xc3\xa9", "\xe6\x97\xa5\xe6\x9c\xac.DAT"}));
  EXPECT_EQ(read_all(*files_.open_for_reading(names[1])), "jp");
}

TEST_F(Win32FileSystemTest, ANameMayStartWithADrive) {
  work_.write("LOCAL.DAT", "local");
  const std::string current = files_.current_directory();
  ASSERT_GE(current.size(), 3U);
  ASSERT_EQ(current.substr(1, 2), ":/");
  std::string typed = current + "/local.dat";
  std::replace(typed.begin(), typed.end(), '/', '\\');
  EXPECT_EQ(read_all(*files_.open_for_reading(native_path_for_opening(files_, typed))), "local");
  // Without a separator the drive's current directory is meant.
  const std::string relative = current.substr(0, 2) + "LOCAL.DAT";
  EXPECT_EQ(read_all(*files_.open_for_reading(native_path_for_opening(files_, relative))), "local");
}

TEST_F(Win32FileSystemTest, AWriteOntoAnInputIsRefusedByItsIdentity) {
  work_.write("LOCAL.DAT", "local");
  work_.write("OTHER.DAT", "other");
  fs::create_hard_link(work_.path() / "LOCAL.DAT", work_.path() / "LINK.DAT");
  const std::string absolute = files_.current_directory() + "/LOCAL.DAT";
  const KeptFile kept[] = {{"LOCAL.DAT", "LOCAL.DAT"}};
  for (const std::string& spelling :
       {std::string("local.dat"), std::string(".\\LOCAL.DAT"), absolute, std::string("LINK.DAT")}) {
    SCOPED_TRACE(spelling);
    const auto out = files_.open_for_writing(spelling);
    EXPECT_THROW(check_opened_for_writing(files_, spelling, *out, kept), Fault);
  }
  const auto other = files_.open_for_writing("OTHER.DAT");
  EXPECT_NO_THROW(check_opened_for_writing(files_, "OTHER.DAT", *other, kept));
  EXPECT_FALSE(other->is_terminal());
  EXPECT_EQ(work_.read("LOCAL.DAT"), "local");
}

TEST_F(Win32FileSystemTest, AWriteCutsTheFileOnlyWhenAsked) {
  work_.write("compare.rpt", "an old report, longer than the new one");
  const auto out = files_.open_for_writing("COMPARE.RPT");
  out->truncate_to(0);
  EXPECT_EQ(out->write("new", 3), 3U);
  EXPECT_EQ(out->position(), 3U);
  out->close();
  EXPECT_EQ(work_.read("compare.rpt"), "new");
}

// A file on a disk tells its length and reads from any place; the null device tells none.
TEST_F(Win32FileSystemTest, AFileOnADiskReadsFromAnyPlace) {
  work_.write("packet.qwk", "0123456789");
  const auto in = files_.open_for_reading("PACKET.QWK");
  EXPECT_EQ(in->size(), 10U);
  in->seek(7);
  EXPECT_EQ(read_all(*in), "789");
  in->seek(2);
  EXPECT_EQ(read_all(*in), "23456789");
  for (const std::uint64_t past : {std::uint64_t{10}, std::uint64_t{1} << 62, ~std::uint64_t{0}}) {
    in->seek(past);
    EXPECT_EQ(read_all(*in), "") << past;
  }
  EXPECT_EQ(files_.open_for_reading("NUL")->size(), std::nullopt);
}

// One stream at a time holds a file's lock, under any spelling of its name; readers are not
// kept out meanwhile, and a device takes no lock.
TEST_F(Win32FileSystemTest, OneStreamAtATimeHoldsAFilesLock) {
  work_.write("compare.rpt", "an older report");
  auto first = files_.open_for_writing("compare.rpt");
  auto second = files_.open_for_writing("COMPARE.RPT");
  EXPECT_TRUE(first->try_lock());
  EXPECT_FALSE(second->try_lock());
  EXPECT_EQ(read_all(*files_.open_for_reading("compare.rpt")), "an older report");
  first->close();
  EXPECT_TRUE(second->try_lock());
  auto null_device = files_.open_for_writing("NUL");
  auto null_again = files_.open_for_writing("NUL");
  EXPECT_TRUE(null_device->try_lock());
  EXPECT_TRUE(null_again->try_lock());
}

// Standard output on a file is one of the program's own outputs, with the identity that a
// stream opened on the file by name has; on NUL it is none.
TEST_F(Win32FileSystemTest, StandardStreamsAreTheStandardHandlesOnAFile) {
  work_.write("screen.txt", "");
  const auto standard_streams_with_output_on = [&](const wchar_t* name) {
    const HANDLE handle = ::CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE saved = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetStdHandle(STD_OUTPUT_HANDLE, handle);
    std::vector<StandardStream> outputs = files_.standard_streams();
    ::SetStdHandle(STD_OUTPUT_HANDLE, saved);
    ::CloseHandle(handle);
    return outputs;
  };
  const auto standard_output_in = [](const std::vector<StandardStream>& outputs) {
    return std::find_if(outputs.begin(), outputs.end(), [](const StandardStream& output) {
      return output.name == "standard output";
    });
  };

  const std::vector<StandardStream> on_a_file = standard_streams_with_output_on(L"screen.txt");
  const std::vector<StandardStream> on_null = standard_streams_with_output_on(L"NUL");

  const auto found = standard_output_in(on_a_file);
  ASSERT_NE(found, on_a_file.end());
  EXPECT_EQ(found->identity, files_.open_for_writing("SCREEN.TXT")->identity());
  EXPECT_EQ(standard_output_in(on_null), on_null.end());
}

TEST_F(Win32FileSystemTest, RefusalsReadAsOnEveryHost) {
  work_.make_directory("D");
  struct Case {
    const char* path;
    std::string_view message;
    const char* explanation;
  };
  const Case cases[] = {
      {"NOPE.DAT", fault_text::kFileNotFound, "No such file or directory"},
      {"nodir/NOPE.DAT", fault_text::kPathNotFound, "No such file or directory"},
      {"D", fault_text::kPathFileAccessError, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      files_.open_for_reading(c.path);
      ADD_FAILURE() << "opened";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.message(), c.message);
      EXPECT_EQ(fault.explanation(), c.explanation);
    }
  }
  EXPECT_EQ(files_.kind("D"), FileKind::kDirectory);
  EXPECT_EQ(files_.kind("NOPE.DAT"), FileKind::kMissing);
  EXPECT_EQ(files_.kind("NUL"), FileKind::kOther);
}

}  // namespace
}  // namespace zambro
