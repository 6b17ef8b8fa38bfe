#include "files/packet/list_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "files/channels.h"
#include "files/fault_sites.h"
#include "files/packet/fault_sites.h"
#include "files/pipe_copies.h"
#include "testing/control_file_builder.h"
#include "testing/fault_testing.h"
#include "testing/memory_file_system.h"
#include "testing/zip_builder.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr int kChannel = 1;
const std::string kList = ControlFileBuilder({{"0", "Main Board"}, {"101", "Sysops"}}).bytes();

// Every line of the file as a list reads it, through a channel as the run reads one.
std::string lines_of(MemoryFileSystem& files, const std::string& name) {
  Channels channels(files);
  channels.open_for_reading(PathName::given(name), kChannel, open_list_source);
  std::string lines;
  while (!channels.end_of_file(kChannel)) lines += channels.read_line(kChannel) + '\n';
  channels.close(kChannel);
  return lines;
}

TEST(ListSource, APlainListAndAPacketsListReadAlikeAndOnlyThePacketNamesAMember) {
  MemoryFileSystem files;
  files.add_file("HOST.DAT", kList);
  files.add_file("HOST.QWK",
                 ZipBuilder().add("MESSAGES.DAT", "x").add("control.dat", kList).bytes());
  EXPECT_EQ(lines_of(files, "HOST.QWK"), lines_of(files, "HOST.DAT"));

  Channels channels(files);
  channels.open_for_reading(PathName::given("HOST.QWK"), kChannel, open_list_source);
  EXPECT_EQ(channels.member(kChannel), "control.dat");  // as the archive spells it
  channels.close(kChannel);
  channels.open_for_reading(PathName::given("HOST.DAT"), kChannel, open_list_source);
  EXPECT_EQ(channels.member(kChannel), "");
}

// A packet that comes through a pipe is read from the pipe's copy, which the packet's reader
// can seek in as in a file: every reading gets the list, and the pipe is read once.
TEST(ListSource, APacketFromAPipeIsReadFromItsCopy) {
  MemoryFileSystem host;
  host.add_file("HOST.DAT", kList);
  const std::string packet =
      ZipBuilder().add("MESSAGES.DAT", "x").add("CONTROL.DAT", kList).bytes();
  host.add_pipe("dev/fd/63", packet);
  PipeCopies copies;
  PipeCopyingFileSystem files(host, copies);
  for (int reading = 1; reading <= 3; ++reading) {
    SCOPED_TRACE(reading);
    Channels channels(files);
    channels.open_for_reading(PathName::given("dev/fd/63"), kChannel, open_list_source);
    EXPECT_EQ(channels.member(kChannel), "CONTROL.DAT");
    std::string lines;
    while (!channels.end_of_file(kChannel)) lines += channels.read_line(kChannel) + '\n';
    channels.close(kChannel);
    EXPECT_EQ(lines, lines_of(host, "HOST.DAT"));
  }
  EXPECT_EQ(host.bytes_read("dev/fd/63"), packet.size());
}

// A fault of the packet names the packet alone, wherever it is raised: at the open, at a read,
// or at the close that reads on to check the CRC-32. Any other fault while reading the member
// names the member and the line being read.
TEST(ListSource, APacketsFaultNamesThePacketAndAReadingFaultTheMemberAndLine) {
  MemoryFileSystem files;
  files.add_file("EMPTY.QWK", ZipBuilder().add("MESSAGES.DAT", "x").bytes());
  files.add_file("BADCRC.QWK", ZipBuilder().add("CONTROL.DAT", kList).stated_crc32(1).bytes());
  files.add_file("GOOD.QWK", ZipBuilder().add("CONTROL.DAT", kList).bytes());

  const std::optional<Fault> missing = fault_raised_by([&] { lines_of(files, "EMPTY.QWK"); });
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->location(), packet_fault_site::kNoControlFile);
  EXPECT_EQ(missing->file(), "EMPTY.QWK");
  EXPECT_EQ(missing->member(), "");

  for (const bool to_end : {true, false}) {
    const std::optional<Fault> crc = fault_raised_by([&] {
      Channels channels(files);
      channels.open_for_reading(PathName::given("BADCRC.QWK"), kChannel, open_list_source);
      if (to_end) {
        while (!channels.end_of_file(kChannel)) channels.read_line(kChannel);
      }
      channels.close(kChannel);
    });
    ASSERT_TRUE(crc) << to_end;
    EXPECT_EQ(crc->location(), packet_fault_site::kCrc);
    EXPECT_EQ(crc->file(), "BADCRC.QWK");
    EXPECT_EQ(crc->member(), "");
    EXPECT_EQ(crc->line(), 0);
  }

  const std::optional<Fault> past_end = fault_raised_by([&] {
    Channels channels(files);
    channels.open_for_reading(PathName::given("GOOD.QWK"), kChannel, open_list_source);
    for (;;) channels.read_line(kChannel);
  });
  ASSERT_TRUE(past_end);
  EXPECT_EQ(past_end->location(), files_fault_site::kReadLine);
  EXPECT_EQ(past_end->file(), "GOOD.QWK");
  EXPECT_EQ(past_end->member(), "CONTROL.DAT");
  EXPECT_EQ(past_end->line(), std::ranges::count(kList, '\n') + 1);
}

}  // namespace
}  // namespace zambro
