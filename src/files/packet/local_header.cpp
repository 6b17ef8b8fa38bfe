/*
 * Finds where a member's data starts by reading its local header, and proves on the way that
 * header and compressed data both end at or before the directory.
 */
#include "files/packet/local_header.h"

#include <string>
#include <string_view>

#include "files/packet/fault_sites.h"
#include "files/packet/little_endian.h"
#include "files/packet/packet_fault.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr std::uint64_t kLocalHeaderLength = 30;

[[noreturn]] void fail_damaged(const ZipEntry& entry, std::string_view why) {
  fail_packet(fault_text::kDeviceIoError, packet_fault_site::kLocalHeader,
              std::string("the packet is damaged: ").append(entry.name).append(why));
}

}  // namespace

std::uint64_t member_data_offset(ArchiveBytes& bytes, const ZipEntry& entry,
                                 std::uint64_t directory_start) {
  const std::uint64_t header = entry.local_header;
  // The first test keeps the unsigned subtraction from wrapping. With the directory at 100, a
  // header at 70 passes and one at 71 fails.
  if (header > directory_start || directory_start - header < kLocalHeaderLength) {
    fail_damaged(entry, " would start inside or past its directory");
  }
  const std::string_view record = bytes.at(header, kLocalHeaderLength, "a local header");
  if (field32(record, 0) != kLocalHeaderSignature) {
    fail_damaged(entry, " is not where its directory says");
  }
  // The two lengths are this header's own: a header at 200 with an 11-byte name and no extra field
  // puts the data at 241.
  const std::uint64_t data =
      header + kLocalHeaderLength + field16(record, 26) + field16(record, 28);
  if (data > directory_start || entry.compressed_size > directory_start - data) {
    fail_damaged(entry, " would run into its directory");
  }
  return data;
}

}  // namespace zambro
