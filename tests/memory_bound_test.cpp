// The check and the JSON write what they find as they find it, so that neither holds more than
// 16 MB beyond what the plain run holds, whatever shape the lists and the configuration take:
// a list with hundreds of thousands of entries after its count, every number listed twice,
// lists of all 65,536 conferences, paired-twice findings that name millions of lines, and
// millions of near misses.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "program_run.h"
#include "testing/scratch_directory.h"

namespace zambro::e2e {
namespace {

constexpr long kBoundKb = 16L * 1024;

// Writes a conference list: the ten lines of details, the count line, the first conference,
// then `pairs` conferences numbered from 1, their numbers taken modulo 65,536.
void write_list(const std::filesystem::path& path, long count, long pairs, int numbers_from = 0) {
  std::ofstream out(path, std::ios::binary);
  for (int line = 1; line <= 10; ++line) out << "Detail " << line << "\r\n";
  out << count << "\r\n" << numbers_from << "\r\nMain Board\r\n";
  for (long i = 1; i <= pairs; ++i) {
    out << (numbers_from + i) % 65536 << "\r\nConference " << i << "\r\n";
  }
}

void write_configuration(const std::filesystem::path& path, long lines,
                         const std::function<std::string(long)>& line) {
  std::ofstream out(path, std::ios::binary);
  for (long i = 0; i < lines; ++i) out << line(i) << "\r\n";
}

std::string scattered(long i) {
  const long number = i * 37 % 65536;
  return "CONVERT=" + std::to_string(number) + "," + std::to_string(number);
}

struct MemoryShape {
  const char* name;
  std::function<void(const std::filesystem::path&)> write;  // L.DAT, H.DAT and C.CFG there
};

const MemoryShape kShapes[] = {
    {"EntriesAfterTheCount",
     [](const std::filesystem::path& dir) {
       write_list(dir / "L.DAT", 10, 300'000);
       write_list(dir / "H.DAT", 65'535, 65'535);
       write_configuration(dir / "C.CFG", 1'000, scattered);
     }},
    {"EveryNumberListedTwice",
     [](const std::filesystem::path& dir) {
       write_list(dir / "L.DAT", 131'071, 131'071);
       write_list(dir / "H.DAT", 131'071, 131'071);
       write_configuration(dir / "C.CFG", 1'000, scattered);
     }},
    {"AllConferences",
     [](const std::filesystem::path& dir) {
       write_list(dir / "L.DAT", 65'535, 65'535);
       write_list(dir / "H.DAT", 65'535, 65'535);
       write_configuration(dir / "C.CFG", 65'536, scattered);
     }},
    // Three local and three host conferences, each paired by a third of the lines: six
    // findings of some 7 MB each, written twice in the JSON (its lines and its message).
    {"HugePairedTwiceFindings",
     [](const std::filesystem::path& dir) {
       write_list(dir / "L.DAT", 3, 3);
       write_list(dir / "H.DAT", 3, 3, 100);
       write_configuration(dir / "C.CFG", 2'500'000, [](long i) {
         return "CONVERT=" + std::to_string(i % 3) + "," + std::to_string(100 + i % 3);
       });
     }},
    // A near-miss finding on every line but the first: none of them is kept.
    {"MillionsOfNearMisses",
     [](const std::filesystem::path& dir) {
       write_list(dir / "L.DAT", 3, 3);
       write_list(dir / "H.DAT", 3, 3, 100);
       write_configuration(dir / "C.CFG", 2'500'000, [](long i) {
         return i == 0 ? std::string("CONVERT=1,101") : "convert=" + std::to_string(i % 3) + ",1";
       });
     }},
};

void PrintTo(const MemoryShape& c, std::ostream* out) {
  *out << c.name;
}

class MemoryBound : public testing::TestWithParam<MemoryShape> {};

// Runs the program with its output thrown away (the documents run to hundreds of megabytes).
ProgramResult run_quietly(const std::filesystem::path& dir, std::vector<std::string> options) {
  for (const char* path : {"--report=/dev/null", "L.DAT", "H.DAT", "C.CFG"}) {
    options.emplace_back(path);
  }
  return run_program(dir, options, "", std::chrono::minutes(3),
                     {"sh", "-c", "exec \"$0\" \"$@\" >/dev/null"});
}

TEST_P(MemoryBound, CheckAndJsonTakeAtMost16MbMoreThanThePlainRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own memory hides the program's";
#endif
  if (testing_another_build()) GTEST_SKIP() << "an emulator's memory hides the program's";
  ScratchDirectory work;
  GetParam().write(work.path());
  const ProgramResult plain = run_quietly(work.path(), {});
  ASSERT_EQ(plain.exit_status, 0) << plain.err;
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--check", "--screen=none"}, std::vector<std::string>{"--json"}}) {
    SCOPED_TRACE(options.front());
    const ProgramResult checked = run_quietly(work.path(), options);
    EXPECT_TRUE(checked.exit_status == 0 || checked.exit_status == 4) << checked.err;
    EXPECT_LE(checked.peak_memory_kb, plain.peak_memory_kb + kBoundKb)
        << "the plain run took " << plain.peak_memory_kb << " KB";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MemoryBound, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<MemoryShape>& c) {
                           return std::string(c.param.name);
                         });

}  // namespace
}  // namespace zambro::e2e
