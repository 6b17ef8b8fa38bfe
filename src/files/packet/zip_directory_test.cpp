/*
 * Runs the directory reader over archives built in memory, first well-formed ones in several
 * layouts, then damaged ones. entries_of walks a directory to its end, so faults from the
 * constructor and from next_entry() both come out of it. The fault tests find a record by its
 * signature, overwrite fields with patch, and compare the site and the words of the fault raised.
 */
#include "files/packet/zip_directory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/packet/archive_bytes.h"
#include "files/packet/fault_sites.h"
#include "testing/fault_testing.h"
#include "testing/memory_file_system.h"
#include "testing/zip_builder.h"
#include "text/fault.h"

namespace zambro {
namespace {

// The entries of an archive's directory, in its order.
std::vector<ZipEntry> entries_of(const std::string& archive) {
  // Declared in the order they build on each other: ZipDirectory keeps a reference to bytes, which
  // must outlive it.
  MemoryFileSystem files;
  files.add_file("P.QWK", archive);
  const std::unique_ptr<InputStream> stream = files.open_for_reading("P.QWK");
  ArchiveBytes bytes(*stream);
  ZipDirectory directory(bytes);
  std::vector<ZipEntry> entries;
  while (std::optional<ZipEntry> entry = directory.next_entry()) entries.push_back(*entry);
  // Reached only when the walk ended without a fault, so the count in the end record has been
  // matched too.
  return entries;
}

// Overwrites width bytes from at with value, low byte first as ZIP fields are stored: 1000 in 2
// bytes becomes E8 03. REQUIRES: the bytes exist already, and width is at most 8, as a wider shift
// would be undefined.
void patch(std::string& bytes, std::size_t at, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) {
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  }
}

// One member that is compressed and one that is stored, so both methods occur in each archive. The
// run of 300 equal bytes is sure to shrink.
ZipBuilder two_members() {
  return ZipBuilder().add("CONTROL.DAT", std::string(300, 'c')).add("MESSAGES.DAT", "m").stored();
}

// In every form the directory gives each member's name, method, sizes and the place of its local
// header in the file, whatever stands in front of the archive.
TEST(ZipDirectory, FindsEveryEntryInEveryForm) {
  // The two kinds of program in front take different paths. Offsets counted from the archive must
  // be moved by the 7 bytes of "MZ-stub"; offsets counted from the file show no gap and must be
  // left alone.
  const struct {
    const char* label;
    std::string archive;
  } cases[] = {
      {"plain", two_members().bytes()},
      {"a comment", two_members().comment("comment").bytes()},
      {"a program in front, offsets from the archive", two_members().stub("MZ-stub").bytes()},
      {"a program in front, offsets from the file",
       two_members().stub_with_file_offsets("MZ-stub").bytes()},
      {"zip64", two_members().zip64().bytes()},
      {"zip64 with a program in front", two_members().zip64().stub("MZ-stub").bytes()},
      {"zip64 with a program in front, offsets from the file",
       two_members().zip64().stub_with_file_offsets("MZ-stub").bytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<ZipEntry> entries = entries_of(c.archive);
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "CONTROL.DAT");
    EXPECT_EQ(entries[0].method, 8);
    EXPECT_EQ(entries[0].size, 300u);
    // Only an upper bound, so that the test does not depend on the exact output of the compressor.
    EXPECT_LT(entries[0].compressed_size, 300u);
    EXPECT_EQ(entries[1].name, "MESSAGES.DAT");
    EXPECT_EQ(entries[1].method, 0);
    EXPECT_EQ(entries[1].compressed_size, 1u);
    for (const ZipEntry& entry : entries) {
      // Looks in the archive's own bytes for the local header's signature. An offset that was not
      // moved, or was moved twice, would miss it by 7 bytes.
      EXPECT_EQ(c.archive.substr(static_cast<std::size_t>(entry.local_header), 4), "PK\x03\x04");
    }
  }
}

// Zip64 fields are 64 bits wide; a name is kept to a length that shows it, its own length known.
TEST(ZipDirectory, KeepsWideSizesAndCutsLongNames) {
  // Longer than the 64 bytes that are kept, so name and name_length must differ. The stated size
  // of 5,000,000,000 is above the 32-bit limit of 4,294,967,295 and can only arrive through the
  // zip64 field; the member's single byte does not matter, as the directory walk reads no member
  // data.
  const std::string long_name(300, 'n');
  const std::vector<ZipEntry> entries = entries_of(
      ZipBuilder().add(long_name, "x").stored().stated_size(5'000'000'000).zip64().bytes());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].size, 5'000'000'000u);
  EXPECT_EQ(entries[0].name, long_name.substr(0, ZipEntry::kKeptNameLength));
  EXPECT_EQ(entries[0].name_length, 300u);
  EXPECT_FALSE(entries[0].whole_name_kept());
}

// Without zip64 the count of entries is 16 bits wide: an archive of more carries the count's low
// bits, and is read whole.
TEST(ZipDirectory, ReadsMoreEntriesThanASixteenBitCountHolds) {
  ZipBuilder many;
  // 65537 is 10001h, whose low 16 bits are 1: the walk counts 65537 entries and must accept a
  // stated count of 1.
  for (int i = 0; i < 65537; ++i) many.add(std::to_string(i), "").stored();
  EXPECT_EQ(entries_of(many.bytes()).size(), 65537u);
}

// One way to spoil an archive and the fault it must raise; damage edits the archive in place.
struct DirectoryFault {
  const char* label;
  std::function<void(std::string&)> damage;
  FaultLocation site;
  std::string words;  // "" for the site's own
};

// Whatever in the end records or the directory contradicts itself or the file is a fault that
// says what, before any member is read.
TEST(ZipDirectory, AnArchiveThatContradictsItselfIsAFault) {
  using namespace packet_fault_site;
  // The end record is searched from the back and the first entry from the front, since an archive
  // holds several entries but ends with its end record.
  const auto end_record = [](const std::string& archive) { return archive.rfind("PK\x05\x06"); };
  const auto first_entry = [](const std::string& archive) { return archive.find("PK\x01\x02"); };
  const DirectoryFault cases[] = {
      {"its end cut off", [](std::string& a) { a.resize(a.size() - 10); }, kNoDirectory, ""},
      {"a directory past the end record",
       [&](std::string& a) { patch(a, end_record(a) + 16, 0xFFFFFF00, 4); }, kDirectoryDamaged,
       "the packet is damaged: its directory would lie past its end record"},
      {"a count on this disk other than on all disks",
       [&](std::string& a) { patch(a, end_record(a) + 10, 3, 2); }, kSplitArchive, ""},
      {"another count of entries",
       [&](std::string& a) {
         // Both counts are changed alike. If they differed, the archive would be taken for a split
         // one before any entry was walked; with 3 in both, the fault comes after the second
         // entry.
         patch(a, end_record(a) + 8, 3, 2);
         patch(a, end_record(a) + 10, 3, 2);
       },
       kDirectoryDamaged,
       "the packet is damaged: its directory holds another count of entries than its end record "
       "says"},
      {"an entry that is none", [&](std::string& a) { a[first_entry(a) + 1] = 'X'; },
       kDirectoryDamaged, "the packet is damaged: its directory holds no entry where one is due"},
      {"an entry longer than the directory",
       [&](std::string& a) { patch(a, first_entry(a) + 32, 1000, 2); }, kDirectoryDamaged,
       "the packet is damaged: an entry of its directory runs past the directory's end"},
      {"a directory shorter than an entry",
       [&](std::string& a) {
         // Leaves a directory of the 40 bytes just before the end record, fewer than the 46 of an
         // entry's fixed part, so the walk fails on length before it looks for a signature.
         patch(a, end_record(a) + 12, 40, 4);
         patch(a, end_record(a) + 16, end_record(a) - 40, 4);
       },
       kDirectoryDamaged, "the packet is damaged: its directory ends inside an entry"},
      {"a second disk", [&](std::string& a) { patch(a, end_record(a) + 4, 1, 2); }, kSplitArchive,
       ""},
      {"a member on a second disk", [&](std::string& a) { patch(a, first_entry(a) + 34, 1, 2); },
       kSplitArchive, ""},
  };
  for (const DirectoryFault& c : cases) {
    SCOPED_TRACE(c.label);
    // Built anew for each case, so no damage carries over to the next.
    std::string archive = two_members().bytes();
    c.damage(archive);
    const std::optional<Fault> fault = fault_raised_by([&] { entries_of(archive); });
    // Stops here when nothing was raised, as the checks below dereference the fault.
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->location(), c.site);
    EXPECT_EQ(fault->explanation(),
              c.words.empty() ? plain_words_in(kPlainWords, c.site) : std::string_view(c.words));
  }
}

// These cases damage the zip64 locator, the zip64 end record or the first entry's extra field, and
// leave the plain end record as it was built.
TEST(ZipDirectory, Zip64RecordsThatContradictThemselvesAreFaults) {
  using namespace packet_fault_site;
  const auto locator = [](const std::string& archive) { return archive.rfind("PK\x06\x07"); };
  const auto record = [](const std::string& archive) { return archive.rfind("PK\x06\x06"); };
  // The first entry's extra field: 46 fixed bytes and the 11 of "CONTROL.DAT" put it 57 bytes into
  // the entry. Its id is at this place and its length 2 bytes further on.
  const auto zip64_field = [](const std::string& archive) {
    return archive.find("PK\x01\x02") + 46 + std::string("CONTROL.DAT").size();
  };
  // The offset near the top of the 64-bit range would wrap to a small number if the directory's
  // length were added to it, so it shows that the bounds are compared without that sum. A zip64
  // field cut to 8 bytes has room for one size and none for the next.
  const DirectoryFault cases[] = {
      {"a locator that points nowhere",
       [&](std::string& a) {
         // A wrong place alone would not be a fault: the reader would find the record just before
         // the locator and take the difference for bytes in front of the archive. The record's
         // signature is spoiled as well so that this second attempt fails.
         patch(a, locator(a) + 8, 3, 8);
         a[record(a)] = 'X';
       },
       kDirectoryDamaged,
       "the packet is damaged: its zip64 end record is not where its locator says"},
      {"a directory past the zip64 end record",
       [&](std::string& a) { patch(a, record(a) + 40, 1'000'000, 8); }, kDirectoryDamaged,
       "the packet is damaged: its directory would lie past its zip64 end record"},
      {"a directory offset past the file",
       [&](std::string& a) { patch(a, record(a) + 48, ~std::uint64_t{0} - 5, 8); },
       kDirectoryDamaged,
       "the packet is damaged: its directory would lie past its zip64 end record"},
      {"several disks", [&](std::string& a) { patch(a, locator(a) + 16, 2, 4); }, kSplitArchive,
       ""},
      {"an entry without its zip64 field",
       [&](std::string& a) { patch(a, zip64_field(a), 0x9999, 2); }, kDirectoryDamaged,
       "the packet is damaged: an entry of its directory lacks its zip64 sizes"},
      {"a zip64 field too short", [&](std::string& a) { patch(a, zip64_field(a) + 2, 8, 2); },
       kDirectoryDamaged, "the packet is damaged: an entry of its directory lacks its zip64 sizes"},
  };
  for (const DirectoryFault& c : cases) {
    SCOPED_TRACE(c.label);
    std::string archive = two_members().zip64().bytes();
    c.damage(archive);
    // The walk belongs inside the call, since some of these faults come from the constructor and
    // others only from an entry.
    const std::optional<Fault> fault = fault_raised_by([&] { entries_of(archive); });
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->location(), c.site);
    EXPECT_EQ(fault->explanation(),
              c.words.empty() ? plain_words_in(kPlainWords, c.site) : std::string_view(c.words));
  }
}

}  // namespace
}  // namespace zambro
