#include "files/packet/packet.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/packet/archive_bytes.h"
#include "files/packet/compression_method.h"
#include "files/packet/fault_sites.h"
#include "files/packet/little_endian.h"
#include "files/packet/local_header.h"
#include "files/packet/member_stream.h"
#include "files/packet/packet_fault.h"
#include "files/packet/zip_directory.h"
#include "text/ascii.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr std::string_view kControlFile = "CONTROL.DAT";
// The replies of a reply packet (HUBID.REP) travel as HUBID.MSG.
constexpr std::string_view kRepliesExtension = ".MSG";
constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
// A packet of no more members than this is named by what it holds when it holds no list.
constexpr std::size_t kNamesShown = 8;

bool at_root(const ZipEntry& entry) {
  return entry.whole_name_kept() && entry.name.find_first_of("/\\") == std::string::npos;
}

bool is_control_file(const ZipEntry& entry) {
  return at_root(entry) && equal_ignoring_ascii_case(entry.name, kControlFile);
}

bool holds_replies(const ZipEntry& entry) {
  const std::string_view name = entry.name;
  return at_root(entry) && name.size() > kRepliesExtension.size() &&
         equal_ignoring_ascii_case(name.substr(name.size() - kRepliesExtension.size()),
                                   kRepliesExtension);
}

// What a walk through the directory found: the list, and enough of the rest to say what the
// packet is when it holds none.
struct Contents {
  std::optional<ZipEntry> control_file;
  std::uint64_t control_files = 0;
  std::uint64_t members = 0;
  std::vector<std::string> first_names;  // of the first kNamesShown members
  std::optional<std::string> replies;
};

Contents contents_of(ZipDirectory& directory) {
  Contents contents;
  while (std::optional<ZipEntry> entry = directory.next_entry()) {
    ++contents.members;
    if (contents.first_names.size() < kNamesShown) contents.first_names.push_back(entry->name);
    if (!contents.replies && holds_replies(*entry)) contents.replies = entry->name;
    if (!is_control_file(*entry)) continue;
    ++contents.control_files;
    if (!contents.control_file) contents.control_file = std::move(entry);
  }
  return contents;
}

// "the packet holds no CONTROL.DAT", and what it is or holds instead.
[[noreturn]] void fail_no_control_file(const Contents& contents) {
  std::string words = "the packet holds no CONTROL.DAT";
  if (contents.members == 0) {
    words += ": the archive is empty";
  } else if (contents.replies) {
    words.append(": it is a reply packet (holds ").append(*contents.replies).append(")");
  } else if (contents.members <= kNamesShown) {
    words += " (it holds ";
    for (std::size_t i = 0; i < contents.first_names.size(); ++i) {
      if (i > 0) words += ", ";
      words += contents.first_names[i];
    }
    words += ")";
  } else {
    words.append(" (it holds ").append(std::to_string(contents.members)).append(" other files)");
  }
  fail_packet(fault_text::kFileNotFound, packet_fault_site::kNoControlFile, words);
}

// A member that this reader can inflate: not encrypted, stored or deflated.
void check_readable(const ZipEntry& entry) {
  const bool encrypted =
      (entry.flags & (ZipEntry::kEncryptedFlag | ZipEntry::kStrongEncryptionFlag)) != 0 ||
      entry.method == compression_method::kAesEncrypted;
  if (encrypted) {
    fail_packet(fault_text::kPermissionDenied, packet_fault_site::kEncrypted,
                entry.name + " is encrypted, which zambro cannot read");
  }
  if (entry.method != compression_method::kStored &&
      entry.method != compression_method::kDeflated) {
    fail_packet(fault_text::kBadFileMode, packet_fault_site::kCompressionMethod,
                entry.name + " is compressed with " + compression_method_name(entry.method) +
                    ", which zambro cannot read");
  }
  if (entry.method == compression_method::kStored && entry.compressed_size != entry.size) {
    fail_packet(fault_text::kDeviceIoError, packet_fault_site::kMemberSize,
                "the packet is damaged: " + entry.name + " is stored with two sizes");
  }
}

}  // namespace

bool is_zip_archive(InputStream& stream) {
  if (!stream.size()) return false;
  bool archive = false;
  {
    ArchiveBytes bytes(stream);
    archive =
        (bytes.holds(0, 4) && field32(bytes.at(0, 4, "its start"), 0) == kLocalHeaderSignature) ||
        find_end_record(bytes).has_value();
  }
  stream.seek(0);
  return archive;
}

std::unique_ptr<InputStream> open_control_file(std::unique_ptr<InputStream> packet,
                                               std::string* member) {
  ArchiveBytes bytes(*packet);
  ZipDirectory directory(bytes);
  const Contents contents = contents_of(directory);
  if (!contents.control_file) fail_no_control_file(contents);
  if (contents.control_files > 1) {
    fail_packet(fault_text::kBadFileName, packet_fault_site::kControlFileTwice,
                "the packet holds " + std::to_string(contents.control_files) +
                    " members named CONTROL.DAT, so which is the list cannot be told");
  }
  const ZipEntry& entry = *contents.control_file;
  check_readable(entry);
  const std::uint64_t data = member_data_offset(bytes, entry, directory.start());
  if (member != nullptr) *member = entry.name;
  return std::make_unique<MemberStream>(std::move(packet), entry, data);
}

}  // namespace zambro
