#include "files/packet/packet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/line_reader.h"
#include "files/packet/fault_sites.h"
#include "host/fault_sites.h"
#include "testing/control_file_builder.h"
#include "testing/fault_testing.h"
#include "testing/memory_file_system.h"
#include "testing/stream_contents.h"
#include "testing/zip_builder.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr char kPacket[] = "HOST.QWK";

const std::string kList =
    ControlFileBuilder({{"0", "Main Board"}, {"101", "Sysops"}, {"102", "General"}}).bytes();
const std::string kMessages = std::string(128, ' ') + std::string(3000, 'm');

// The bytes of the packet's CONTROL.DAT, read through the in-memory file system.
std::string list_in(const std::string& archive, std::size_t read_size = std::size_t{64} * 1024) {
  MemoryFileSystem files;
  files.add_file(kPacket, archive);
  files.set_read_size(read_size);
  const std::unique_ptr<InputStream> list = open_control_file(files.open_for_reading(kPacket));
  std::string bytes = stream_contents(*list);
  list->close();
  return bytes;
}

// The fault that opening the packet's list, reading it to its end or closing it raises.
std::optional<Fault> fault_of_reading(const std::string& archive) {
  return fault_raised_by([&] { list_in(archive); });
}

void patch32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

struct TraitCase {
  const char* label;
  std::string archive;
  std::string list = kList;
};

// The forms that real packets take all yield the list's very bytes, however the file system
// hands out the archive's.
TEST(Packet, EveryFormOfARealPacketYieldsItsList) {
  const std::string fake_end_record = std::string("PK\x05\x06", 4) + std::string(30, 'x');
  const TraitCase cases[] = {
      {"deflated", ZipBuilder().add("CONTROL.DAT", kList).add("MESSAGES.DAT", kMessages).bytes()},
      {"stored", ZipBuilder().add("CONTROL.DAT", kList).stored().bytes()},
      {"with data descriptors", ZipBuilder()
                                    .add("CONTROL.DAT", kList)
                                    .with_data_descriptor()
                                    .add("MESSAGES.DAT", kMessages)
                                    .with_data_descriptor()
                                    .bytes()},
      {"a name in lower case", ZipBuilder().add("control.dat", kList).bytes()},
      {"after the messages and the indexes", ZipBuilder()
                                                 .add("MESSAGES.DAT", kMessages)
                                                 .add("000.NDX", "12345")
                                                 .add("Control.Dat", kList)
                                                 .bytes()},
      {"a folder's CONTROL.DAT beside it",
       ZipBuilder().add("OLD/CONTROL.DAT", "old").add("CONTROL.DAT", kList).bytes()},
      {"an archive comment", ZipBuilder().add("CONTROL.DAT", kList).comment("HUB packet").bytes()},
      {"a comment that holds an end record's signature",
       ZipBuilder().add("CONTROL.DAT", kList).comment(fake_end_record).bytes()},
      {"the longest comment",
       ZipBuilder().add("CONTROL.DAT", kList).comment(std::string(65535, 'c')).bytes()},
      {"a program in front, offsets from the archive",
       ZipBuilder().stub(std::string(7000, '\x90')).add("CONTROL.DAT", kList).bytes()},
      {"a program in front, offsets from the file",
       ZipBuilder().stub_with_file_offsets("MZ stub").add("CONTROL.DAT", kList).bytes()},
      {"zip64",
       ZipBuilder().add("MESSAGES.DAT", kMessages).add("CONTROL.DAT", kList).zip64().bytes()},
      {"zip64 with data descriptors, a program in front and a comment",
       ZipBuilder()
           .stub("MZ")
           .add("CONTROL.DAT", kList)
           .with_data_descriptor()
           .zip64()
           .comment("zip64")
           .bytes()},
      {"an empty list, deflated", ZipBuilder().add("CONTROL.DAT", "").bytes(), ""},
      {"an empty list, stored", ZipBuilder().add("CONTROL.DAT", "").stored().bytes(), ""},
  };
  for (const TraitCase& c : cases) {
    for (const std::size_t read_size : {std::size_t{1}, std::size_t{61}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::string(c.label) + ", " + std::to_string(read_size) + " bytes a read");
      std::string list;
      EXPECT_NO_THROW(list = list_in(c.archive, read_size));
      EXPECT_EQ(list, c.list);
    }
  }
}

struct FaultCase {
  const char* label;
  std::string archive;
  std::string_view message;
  FaultLocation site;
  std::string words;
};

std::string method_case(std::uint16_t method) {
  return ZipBuilder().add("CONTROL.DAT", "compressed bytes").method(method).bytes();
}

std::string damaged_directory() {
  std::string archive = ZipBuilder().add("CONTROL.DAT", kList).bytes();
  archive[archive.find("PK\x01\x02")] = 'X';
  return archive;
}

std::string misplaced_local_header() {
  std::string archive =
      ZipBuilder().add("MESSAGES.DAT", kMessages).add("CONTROL.DAT", kList).bytes();
  const std::size_t second_entry = archive.rfind("PK\x01\x02");
  patch32(archive, second_entry + 42, 10);
  return archive;
}

// Every packet that cannot serve says why, in the sysop's words.
TEST(Packet, APacketThatCannotServeSaysWhy) {
  const std::string whole =
      ZipBuilder().add("CONTROL.DAT", kList).add("MESSAGES.DAT", kMessages).bytes();
  ZipBuilder nine_indexes;
  for (int i = 0; i < 9; ++i) nine_indexes.add("00" + std::to_string(i) + ".NDX", "x");
  using namespace packet_fault_site;
  const FaultCase cases[] = {
      {"a reply packet", ZipBuilder().add("HUB.MSG", kMessages).add("TODOOR.DAT", "x").bytes(),
       fault_text::kFileNotFound, kNoControlFile,
       "the packet holds no CONTROL.DAT: it is a reply packet (holds HUB.MSG)"},
      {"a few other members",
       ZipBuilder().add("MESSAGES.DAT", kMessages).add("DOOR.ID", "x").bytes(),
       fault_text::kFileNotFound, kNoControlFile,
       "the packet holds no CONTROL.DAT (it holds MESSAGES.DAT, DOOR.ID)"},
      {"CONTROL.DAT in a folder only", ZipBuilder().add("HUB/CONTROL.DAT", kList).bytes(),
       fault_text::kFileNotFound, kNoControlFile,
       "the packet holds no CONTROL.DAT (it holds HUB/CONTROL.DAT)"},
      {"many other members", nine_indexes.bytes(), fault_text::kFileNotFound, kNoControlFile,
       "the packet holds no CONTROL.DAT (it holds 9 other files)"},
      {"an empty archive", ZipBuilder().bytes(), fault_text::kFileNotFound, kNoControlFile,
       "the packet holds no CONTROL.DAT: the archive is empty"},
      {"two of that name", ZipBuilder().add("CONTROL.DAT", kList).add("control.dat", kList).bytes(),
       fault_text::kBadFileName, kControlFileTwice,
       "the packet holds 2 members named CONTROL.DAT, so which is the list cannot be told"},
      {"encrypted", ZipBuilder().add("CONTROL.DAT", kList).encrypted().bytes(),
       fault_text::kPermissionDenied, kEncrypted,
       "CONTROL.DAT is encrypted, which zambro cannot read"},
      {"encrypted with AES", method_case(99), fault_text::kPermissionDenied, kEncrypted,
       "CONTROL.DAT is encrypted, which zambro cannot read"},
      {"bzip2", method_case(12), fault_text::kBadFileMode, kCompressionMethod,
       "CONTROL.DAT is compressed with bzip2, which zambro cannot read"},
      {"LZMA", method_case(14), fault_text::kBadFileMode, kCompressionMethod,
       "CONTROL.DAT is compressed with LZMA, which zambro cannot read"},
      {"Deflate64", method_case(9), fault_text::kBadFileMode, kCompressionMethod,
       "CONTROL.DAT is compressed with Deflate64, which zambro cannot read"},
      {"PPMd", method_case(98), fault_text::kBadFileMode, kCompressionMethod,
       "CONTROL.DAT is compressed with PPMd, which zambro cannot read"},
      {"zstd", method_case(93), fault_text::kBadFileMode, kCompressionMethod,
       "CONTROL.DAT is compressed with zstd, which zambro cannot read"},
      {"xz", method_case(95), fault_text::kBadFileMode, kCompressionMethod,
       "CONTROL.DAT is compressed with xz, which zambro cannot read"},
      {"a method without a name", method_case(77), fault_text::kBadFileMode, kCompressionMethod,
       "CONTROL.DAT is compressed with method 77, which zambro cannot read"},
      {"cut short", whole.substr(0, whole.size() / 2), fault_text::kDeviceIoError, kNoDirectory,
       "the packet is cut short: the directory at its end is missing"},
      {"no archive at all", kList, fault_text::kDeviceIoError, kNoDirectory,
       "the file is no ZIP archive: it has no ZIP directory"},
      {"a damaged directory", damaged_directory(), fault_text::kDeviceIoError, kDirectoryDamaged,
       "the packet is damaged: its directory holds no entry where one is due"},
      {"a local header elsewhere", misplaced_local_header(), fault_text::kDeviceIoError,
       kLocalHeader, "the packet is damaged: CONTROL.DAT is not where its directory says"},
      {"another CRC-32", ZipBuilder().add("CONTROL.DAT", kList).stated_crc32(0x12345678).bytes(),
       fault_text::kDeviceIoError, kCrc,
       "the packet is damaged: CONTROL.DAT does not match its CRC-32"},
      {"inflating to more",
       ZipBuilder().add("CONTROL.DAT", kList).stated_size(kList.size() - 1).bytes(),
       fault_text::kDeviceIoError, kMemberSize,
       "the packet is damaged: CONTROL.DAT holds more bytes than its directory says"},
      {"inflating to fewer",
       ZipBuilder().add("CONTROL.DAT", kList).stated_size(kList.size() + 1).bytes(),
       fault_text::kDeviceIoError, kMemberSize,
       "the packet is damaged: CONTROL.DAT holds fewer bytes than its directory says"},
      {"stored with two sizes",
       ZipBuilder().add("CONTROL.DAT", kList).stored().stated_size(kList.size() + 1).bytes(),
       fault_text::kDeviceIoError, kMemberSize,
       "the packet is damaged: CONTROL.DAT is stored with two sizes"},
      {"compressed bytes that do not inflate",
       ZipBuilder().add("CONTROL.DAT", "\x07 is a block of no type").method(8).bytes(),
       fault_text::kDeviceIoError, kCompressedData,
       "the packet is damaged: CONTROL.DAT does not inflate"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<Fault> fault = fault_of_reading(c.archive);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->message(), c.message);
    EXPECT_EQ(fault->location(), c.site);
    EXPECT_EQ(fault->explanation(), c.words);
  }
}

// The line reader reads the packet's list as it reads a list on disk.
TEST(Packet, TheLineReaderReadsTheListOfAPacket) {
  MemoryFileSystem files;
  files.add_file(kPacket,
                 ZipBuilder().add("MESSAGES.DAT", kMessages).add("CONTROL.DAT", kList).bytes());
  LineReader reader(open_control_file(files.open_for_reading(kPacket)));
  std::vector<std::string> lines;
  while (!reader.at_end()) lines.push_back(reader.read_line());
  reader.close();
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[10], "2");
  EXPECT_EQ(lines[14], "Sysops");
  EXPECT_EQ(files.open_streams(), 0);
}

// A packet is told by its bytes, whatever its name; a file that is none reads on from its start,
// and a stream that cannot seek is never taken for one.
TEST(Packet, AnArchiveIsToldByItsBytes) {
  const struct {
    const char* label;
    std::string bytes;
    bool archive;
  } cases[] = {
      {"a packet", ZipBuilder().add("CONTROL.DAT", kList).bytes(), true},
      {"a program in front", ZipBuilder().stub("MZ\x90").add("CONTROL.DAT", kList).bytes(), true},
      {"an empty archive", ZipBuilder().bytes(), true},
      {"cut short, its start left", ZipBuilder().add("CONTROL.DAT", kList).bytes().substr(0, 40),
       true},
      {"a list", kList, false},
      {"a list that mentions PK", "PK\x03 is no signature\r\n", false},
      {"three bytes", "PK\x03", false},
      {"nothing", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryFileSystem files;
    files.add_file("CONTROL.QWK", c.bytes);
    files.set_read_size(7);
    const std::unique_ptr<InputStream> stream = files.open_for_reading("CONTROL.QWK");
    EXPECT_EQ(is_zip_archive(*stream), c.archive);
    EXPECT_EQ(stream_contents(*stream), c.bytes);
  }
  MemoryFileSystem files;
  files.add_device("pipe");
  EXPECT_FALSE(is_zip_archive(*files.open_for_reading("pipe")));
  EXPECT_EQ(files.bytes_read("pipe"), 0u);
}

// The messages are never read: the reader seeks past them, so a packet of 64 MB costs what its
// list and its directory cost.
TEST(Packet, TheMessagesBeforeTheListAreNeverRead) {
  constexpr std::size_t kMessagesSize = std::size_t{64} << 20;
  MemoryFileSystem files;
  files.add_file(kPacket, ZipBuilder()
                              .add("MESSAGES.DAT", std::string(kMessagesSize, 'm'))
                              .stored()
                              .add("CONTROL.DAT", kList)
                              .bytes());
  const std::unique_ptr<InputStream> list = open_control_file(files.open_for_reading(kPacket));
  EXPECT_EQ(stream_contents(*list), kList);
  list->close();
  EXPECT_LT(files.bytes_read(kPacket), std::uint64_t{16} * 1024);
}

// The list's stream is the packet's: it has the packet's identity, so that no write reaches the
// packet, and closing it, or dropping it, closes the packet. A fault of the medium passes
// through as the host raised it.
TEST(Packet, TheListClosesThePacketAndPassesItsFaultsOn) {
  const std::string archive = ZipBuilder().add("CONTROL.DAT", kList).bytes();
  MemoryFileSystem files;
  files.add_file(kPacket, archive);
  std::unique_ptr<InputStream> list = open_control_file(files.open_for_reading(kPacket));
  EXPECT_EQ(list->identity(), files.identity(kPacket));
  EXPECT_EQ(list->size(), std::nullopt);
  list->close();
  EXPECT_EQ(files.open_streams(), 0);
  list = open_control_file(files.open_for_reading(kPacket));
  list.reset();
  EXPECT_EQ(files.open_streams(), 0);

  files.add_file("READ.QWK", archive);
  files.fail_read("READ.QWK", fault_text::kDeviceFault, archive.find("PK\x01\x02"));
  std::optional<Fault> fault =
      fault_raised_by([&] { open_control_file(files.open_for_reading("READ.QWK")); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->message(), fault_text::kDeviceFault);
  EXPECT_EQ(fault->location(), host_fault_site::kRead);
  files.add_file("SEEK.QWK", archive);
  files.fail_seek("SEEK.QWK", fault_text::kDeviceFault);
  fault = fault_raised_by([&] { open_control_file(files.open_for_reading("SEEK.QWK")); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->location(), host_fault_site::kSeek);
  EXPECT_EQ(files.open_streams(), 0);
}

}  // namespace
}  // namespace zambro
