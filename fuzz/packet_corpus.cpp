// Writes the seed corpus of the packet fuzz target: one packet of each form that real packets
// take and one of each fault the reader names, small enough for the fuzzer to vary. Each seed is
// the target's shape byte (how the file hands out its bytes) followed by the archive.
//
//   build/fuzz/fuzz/packet_corpus fuzz/corpus/packet
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/zip_builder.h"

namespace {

using zambro::ZipBuilder;

const std::string kList =
    "BBS\r\nTown\r\n555-1234\r\nSysop\r\n0,HUB\r\n01-01-1990,00:00:00\r\nUSER\r\n\r\n0\r\n"
    "0\r\n1\r\n0\r\nMain Board\r\n101\r\nSysops\r\nWELCOME\r\nNEWS\r\nGOODBYE\r\n";
const std::string kMessages(256, 'm');

std::vector<std::pair<std::string, std::string>> seeds() {
  return {
      {"deflated", ZipBuilder().add("CONTROL.DAT", kList).add("MESSAGES.DAT", kMessages).bytes()},
      {"stored", ZipBuilder().add("CONTROL.DAT", kList).stored().bytes()},
      {"data_descriptors",
       ZipBuilder().add("control.dat", kList).with_data_descriptor().add("000.NDX", "x").bytes()},
      {"comment_and_stub",
       ZipBuilder().stub("MZ\x90").add("CONTROL.DAT", kList).comment("HUB").bytes()},
      {"zip64",
       ZipBuilder().add("MESSAGES.DAT", kMessages).add("CONTROL.DAT", kList).zip64().bytes()},
      {"zip64_stub_descriptor",
       ZipBuilder().stub("MZ").add("CONTROL.DAT", kList).with_data_descriptor().zip64().bytes()},
      {"reply_packet", ZipBuilder().add("HUB.MSG", kMessages).bytes()},
      {"two_lists", ZipBuilder().add("CONTROL.DAT", kList).add("Control.dat", kList).bytes()},
      {"encrypted", ZipBuilder().add("CONTROL.DAT", kList).encrypted().bytes()},
      {"bzip2", ZipBuilder().add("CONTROL.DAT", "BZh91AY&SY").method(12).bytes()},
      {"crc_differs", ZipBuilder().add("CONTROL.DAT", kList).stated_crc32(7).bytes()},
      {"size_differs", ZipBuilder().add("CONTROL.DAT", kList).stated_size(9).bytes()},
      {"empty_archive", ZipBuilder().bytes()},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: packet_corpus DIRECTORY\n");
    return 64;
  }
  const std::filesystem::path directory = argv[1];
  std::filesystem::create_directories(directory);
  for (const auto& [name, archive] : seeds()) {
    std::ofstream(directory / name, std::ios::binary) << '\x09' << archive;
  }
  return 0;
}
