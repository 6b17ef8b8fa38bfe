// The real packets beside the repository (see ../shared/qwk-samples/SOURCES.md): each one's
// CONTROL.DAT, read from the packet, is byte for byte the list that was unpacked from it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "files/packet/packet.h"
#include "testing/file_from_disk.h"
#include "testing/memory_file_system.h"
#include "testing/stream_contents.h"

namespace zambro {
namespace {

const std::filesystem::path kSamples = ZAMBRO_SAMPLES_DIR;

TEST(SamplePackets, EachYieldsTheListUnpackedFromIt) {
  if (!std::filesystem::is_directory(kSamples / "packets")) {
    // On a developer's machine the samples may be missing; a CI run must not pass without them.
    if (std::getenv("CI") != nullptr) FAIL() << "CI is set and the sample packets are missing";
    GTEST_SKIP() << "no sample packets beside the repository";
  }
  const struct {
    const char* packet;
    const char* list;
  } cases[] = {
      {"VISION3.QWK", "vision3-two-conferences.dat"},
      {"TESTBBS.QWK", "vision3-testbbs-long-name.dat"},
      {"DEMO1.QWK", "qwkgen-demo1-no-numbers.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packet);
    MemoryFileSystem files;
    add_file_from_disk(files, kSamples / "packets" / c.packet, c.packet);
    add_file_from_disk(files, kSamples / c.list, c.list);
    const std::unique_ptr<InputStream> packet = files.open_for_reading(c.packet);
    ASSERT_TRUE(is_zip_archive(*packet));
    const std::unique_ptr<InputStream> list = open_control_file(files.open_for_reading(c.packet));
    EXPECT_EQ(stream_contents(*list), files.contents(c.list));
    list->close();
  }
}

}  // namespace
}  // namespace zambro
