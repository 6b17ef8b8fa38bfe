// Any bytes read as a QWK packet: telling whether they are a ZIP archive leaves the stream at its
// start, and opening and reading the packet's CONTROL.DAT either yields bytes whose size and
// CRC-32 are the ones the directory states for it, or raises a Fault of the packet reader with
// words for the sysop; nothing crashes, hangs or allocates by the archive's word (the sanitizers
// and libFuzzer's memory limit watch that). How the file hands out its bytes changes nothing but
// which of two damages is named: the same bytes read a few at a time end the same way.
//
// The first input byte chooses how many bytes each read of the file hands out and how many the
// reader asks for at a time; the rest is the archive. Seeds of every form of packet and of each
// fault are made by packet_corpus.cpp.
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/packet/archive_bytes.h"
#include "files/packet/fault_sites.h"
#include "files/packet/packet.h"
#include "files/packet/zip_directory.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "testing/memory_file_system.h"
#include "text/ascii.h"
#include "text/fault.h"

namespace {

using namespace zambro;

constexpr char kName[] = "HOST.QWK";

// How a reading of the packet's list ended: the bytes it yielded, or the fault.
struct Outcome {
  std::optional<std::string> list;
  std::optional<Fault> fault;
};

Outcome read_list(const std::string& archive, std::size_t read_size, std::size_t ask) {
  MemoryFileSystem fs;
  fs.add_file(kName, archive);
  fs.set_read_size(read_size);
  Outcome outcome;
  try {
    const std::unique_ptr<InputStream> list = open_control_file(fs.open_for_reading(kName));
    std::string bytes;
    std::string buffer(ask, '\0');
    while (const std::size_t got = list->read(buffer.data(), buffer.size())) {
      bytes.append(buffer, 0, got);
    }
    list->close();
    outcome.list = std::move(bytes);
  } catch (const Fault& fault) {
    outcome.fault = fault;
  }
  FUZZ_CHECK(fs.open_streams() == 0);
  return outcome;
}

bool is_packet_site(FaultLocation location) {
  for (const FaultLocation site : packet_fault_site::kAll) {
    if (site == location) return true;
  }
  return false;
}

// The directory's entry for the list, found as the reader finds it: the first at the root named
// CONTROL.DAT in any case.
ZipEntry stated_entry(const std::string& archive) {
  MemoryFileSystem fs;
  fs.add_file(kName, archive);
  const std::unique_ptr<InputStream> stream = fs.open_for_reading(kName);
  ArchiveBytes bytes(*stream);
  ZipDirectory directory(bytes);
  while (std::optional<ZipEntry> entry = directory.next_entry()) {
    if (entry->whole_name_kept() && equal_ignoring_ascii_case(entry->name, "CONTROL.DAT")) {
      return *entry;
    }
  }
  FUZZ_FAIL("a list was read from a packet whose directory names none");
}

void check_archive_test(const std::string& archive, std::size_t read_size) {
  MemoryFileSystem fs;
  fs.add_file(kName, archive);
  fs.set_read_size(read_size);
  const std::unique_ptr<InputStream> stream = fs.open_for_reading(kName);
  const bool archive_found = is_zip_archive(*stream);
  char first[4] = {};
  const std::size_t got = stream->read(first, sizeof first);
  FUZZ_CHECK(std::string_view(first, got) == std::string_view(archive).substr(0, got));
  FUZZ_CHECK(got > 0 || archive.empty());
  // A file that starts as an archive is one, whatever follows.
  if (archive.starts_with(std::string_view("PK\x03\x04", 4))) FUZZ_CHECK(archive_found);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t shape = input.byte();
  static constexpr std::size_t kReadSizes[] = {1, 3, 61, 4096};
  static constexpr std::size_t kAsks[] = {1, 7, 4096, 256 * 1024};
  const std::size_t read_size = kReadSizes[shape & 3];
  const std::size_t ask = kAsks[(shape >> 2) & 3];
  const std::string archive(input.rest());

  check_archive_test(archive, read_size);
  const Outcome outcome = read_list(archive, std::size_t{1} << 20, ask);
  const Outcome piecemeal = read_list(archive, read_size, ask);
  FUZZ_CHECK(outcome.list == piecemeal.list);
  if (outcome.fault) {
    FUZZ_CHECK(piecemeal.fault.has_value());
    FUZZ_CHECK(is_packet_site(outcome.fault->location()));
    FUZZ_CHECK(!outcome.fault->explanation().empty());
    return 0;
  }
  const ZipEntry entry = stated_entry(archive);
  const std::string& list = *outcome.list;
  FUZZ_CHECK(list.size() == entry.size);
  const auto crc = ::crc32_z(0, reinterpret_cast<const Bytef*>(list.data()), list.size());
  FUZZ_CHECK(crc == entry.crc32);
  return 0;
}
