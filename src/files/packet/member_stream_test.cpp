#include "files/packet/member_stream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "files/packet/fault_sites.h"
#include "files/packet/packet.h"
#include "testing/fault_testing.h"
#include "testing/memory_file_system.h"
#include "testing/stream_contents.h"
#include "testing/zip_builder.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr char kPacket[] = "HOST.QWK";

// Where the fault that `operation` raises stands, nullopt when it raises none.
template <typename Operation>
std::optional<FaultLocation> fault_site_of(Operation operation) {
  const std::optional<Fault> fault = fault_raised_by(operation);
  if (!fault) return std::nullopt;
  return fault->location();
}

// Some 300 KB that deflate to a few per cent: more than a line reader's buffer holds.
std::string long_contents() {
  std::string text;
  for (int i = 0; text.size() < 300'000; ++i) {
    text += std::to_string(i * 7919 % 100'003) + " Conference " + std::to_string(i) + "\r\n";
  }
  return text;
}

class MemberStreamTest : public ::testing::Test {
 protected:
  std::unique_ptr<InputStream> open(const std::string& archive) {
    files_.add_file(kPacket, archive);
    return open_control_file(files_.open_for_reading(kPacket));
  }

  const std::string contents_ = long_contents();
  MemoryFileSystem files_;
};

// A member passes through in whatever pieces the reader asks for and the file hands out, stored
// or inflated, and ends once, checked; a read of no bytes takes none.
TEST_F(MemberStreamTest, AMemberPassesThroughInAnyPieces) {
  for (const bool deflated : {true, false}) {
    ZipBuilder archive;
    archive.add("CONTROL.DAT", contents_);
    if (!deflated) archive.stored();
    for (const std::size_t ask : {std::size_t{4093}, std::size_t{256} * 1024}) {
      for (const std::size_t read_size : {std::size_t{7}, std::size_t{64} * 1024}) {
        SCOPED_TRACE((deflated ? "deflated, " : "stored, ") + std::to_string(ask) + " asked, " +
                     std::to_string(read_size) + " a read");
        files_.set_read_size(read_size);
        const std::unique_ptr<InputStream> member = open(archive.bytes());
        char byte = 0;
        EXPECT_EQ(member->read(&byte, 0), 0u);
        EXPECT_EQ(stream_contents(*member, ask), contents_);
        EXPECT_EQ(member->read(&byte, 1), 0u);
        member->close();
        EXPECT_EQ(files_.open_streams(), 0);
      }
    }
  }
}

// A member that fits the reader's buffer yields no byte at all unless all of them matched its
// CRC-32; a longer one faults at the read that would hand out its last bytes.
TEST_F(MemberStreamTest, NoByteOfAMemberThatFitsTheBufferGoesOutUnchecked) {
  std::string buffer(std::size_t{256} * 1024, '\0');
  const std::unique_ptr<InputStream> list =
      open(ZipBuilder().add("CONTROL.DAT", "short\r\n").stated_crc32(1).bytes());
  EXPECT_EQ(fault_site_of([&] { list->read(buffer.data(), buffer.size()); }),
            packet_fault_site::kCrc);

  const std::unique_ptr<InputStream> longer =
      open(ZipBuilder().add("CONTROL.DAT", contents_).stated_crc32(1).bytes());
  std::size_t yielded = 0;
  const std::optional<Fault> fault = fault_raised_by([&] {
    while (const std::size_t got = longer->read(buffer.data(), 4096)) yielded += got;
  });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->location(), packet_fault_site::kCrc);
  EXPECT_GT(yielded, 0u);
  EXPECT_LT(yielded, contents_.size());
}

// A reader that stops early (a list read only as far as its count) still has the member
// checked: close reads on to its end.
TEST_F(MemberStreamTest, CloseChecksWhatTheReaderLeft) {
  char head[10];
  const std::unique_ptr<InputStream> damaged =
      open(ZipBuilder().add("CONTROL.DAT", contents_).stated_crc32(1).bytes());
  ASSERT_EQ(damaged->read(head, sizeof head), sizeof head);
  EXPECT_EQ(fault_site_of([&] { damaged->close(); }), packet_fault_site::kCrc);

  const std::unique_ptr<InputStream> sound =
      open(ZipBuilder().add("CONTROL.DAT", contents_).bytes());
  ASSERT_EQ(sound->read(head, sizeof head), sizeof head);
  EXPECT_EQ(fault_site_of([&] { sound->close(); }), std::nullopt);
}

// A member that inflates longer than its directory says is stopped there, and after a fault
// every read raises it again.
TEST_F(MemberStreamTest, AFaultStopsTheMemberForGood) {
  const std::uint64_t stated = contents_.size() / 2;
  const std::unique_ptr<InputStream> member =
      open(ZipBuilder().add("CONTROL.DAT", contents_).stated_size(stated).bytes());
  std::string buffer(std::size_t{256} * 1024, '\0');
  std::uint64_t yielded = 0;
  const std::optional<Fault> first = fault_raised_by([&] {
    while (const std::size_t got = member->read(buffer.data(), buffer.size())) yielded += got;
  });
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->location(), packet_fault_site::kMemberSize);
  EXPECT_LE(yielded, stated);
  EXPECT_EQ(fault_site_of([&] { member->read(buffer.data(), 1); }), packet_fault_site::kMemberSize);
  EXPECT_NO_THROW(member->close());
  EXPECT_EQ(files_.open_streams(), 0);
}

// Compressed bytes that stop before their deflate stream ends, and a packet that shrinks while
// its member is read, are each a fault, not an early end.
TEST_F(MemberStreamTest, CompressedBytesThatStopEarlyAreAFault) {
  const std::string whole = ZipBuilder().add("CONTROL.DAT", contents_).bytes();
  const std::size_t data = whole.find("CONTROL.DAT") + std::string("CONTROL.DAT").size();
  const std::size_t compressed = whole.find("PK\x01\x02") - data;
  const std::string cut = whole.substr(data, compressed / 2);
  const std::unique_ptr<InputStream> short_data =
      open(ZipBuilder().add("CONTROL.DAT", cut).method(8).stated_size(contents_.size()).bytes());
  std::optional<Fault> fault = fault_raised_by([&] { stream_contents(*short_data); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->location(), packet_fault_site::kCompressedData);
  EXPECT_EQ(fault->explanation(),
            "the packet is damaged: CONTROL.DAT is cut short: its compressed data ends early");

  const std::unique_ptr<InputStream> shrinking = open(whole);
  files_.add_file(kPacket, whole.substr(0, data + 100));
  fault = fault_raised_by([&] { stream_contents(*shrinking); });
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->explanation(),
            "the packet is damaged: CONTROL.DAT is cut short by the end of the file");
}

}  // namespace
}  // namespace zambro
