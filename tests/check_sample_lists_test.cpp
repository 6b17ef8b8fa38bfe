// The check on conference lists that real BBS software wrote (../shared/qwk-samples), each with a
// configuration written for it: their first conference is a networked one, and the check must
// judge a line that pairs it rather than call it "not listed". Each sample is read from a
// scratch copy named in lower case and typed in upper case, so the findings also show that a
// file is named as it was opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kSamples = ZAMBRO_SAMPLES_DIR;

bool samples_present() {
  if (fs::is_directory(kSamples)) return true;
  // A fresh clone has no samples beside it and skips them; CI must not lose them silently.
  if (std::getenv("CI") != nullptr) ADD_FAILURE() << "CI is set and " << kSamples << " is missing";
  return false;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Runs the check with no screen on local and host (sample files) and the configuration.
ProgramResult check(const ScratchDirectory& work, const std::string& local, const std::string& host,
                    const std::string& config) {
  for (const std::string& name : {local, host}) work.write(name, read_file(kSamples / name));
  work.write("c.cfg", config);
  return run_program(work.path(), {"--check", "--screen=none"},
                     typed_paths(upper(local), upper(host), "C.CFG"));
}

std::vector<std::string> lines_of_text(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

constexpr std::string_view kPyqwk = "pyqwk-lf-five-conferences.dat";
constexpr std::string_view kDoveNet = "dove-net-numbers-above-1000.dat";

TEST(CheckSampleLists, FirstConferencesPairedAcrossNetworksAreJudgedByName) {
  if (!samples_present()) GTEST_SKIP() << "no sample lists beside the repository";
  ScratchDirectory work;
  const std::string local(kPyqwk), host(kDoveNet);
  const ProgramResult result = check(work, local, host, "CONVERT=1,2001\r\nCONVERT=2,2002\r\n");
  EXPECT_EQ(result.exit_status, 4) << result.err;
  const std::string unpaired = " is paired by no CONVERT line\n";
  EXPECT_EQ(result.out,
            "c.cfg:1: local 1 \"General Mess\" paired with host 2001 \"DOVE-Net General\": "
            "names differ\n"
            "c.cfg:1: note: local 1 \"General Mess\" is the first conference of its list, which "
            "compare.rpt leaves out\n"
            "c.cfg:1: note: host 2001 \"DOVE-Net General\" is the first conference of its list, "
            "which compare.rpt leaves out\n"
            "c.cfg:2: local 2 \"FidoNet NetM\" paired with host 2002 \"DOVE-Net Ads\": names "
            "differ\n" +
                local + ": note: local 3 \"Net140.Tech\"" + unpaired +  //
                local + ": note: local 4 \"Pnw.Tech\"" + unpaired +     //
                local + ": note: local 5 \"Stoon.Sysop\"" + unpaired +  //
                host + ": note: host 2006 \"Programming\"" + unpaired +
                "zambro: 2 conversion lines checked: 2 problems (2 names-differ), 6 notes (4 "
                "unpaired, 2 first-conference)\n");
  // The screen and the report are those of a run without the check.
  const std::string checked_report = work.read("compare.rpt");
  const std::string typed = typed_paths(upper(local), upper(host), "C.CFG");
  const ProgramResult plain = run_program(work.path(), {}, typed);
  EXPECT_EQ(work.read("compare.rpt"), checked_report);
  const ProgramResult with_screen = run_program(work.path(), {"--check"}, typed);
  EXPECT_EQ(with_screen.out, plain.out + "\n" + result.out);
}

struct SelfCase {
  std::string file;
  std::vector<int> numbers;  // every conference of the list, the first one included
  int first;
};

// Each list paired with itself, conference by conference: every line is right, the first
// conference's is noted on both sides and nothing is left unpaired.
TEST(CheckSampleLists, EachListPairedWithItselfIsRight) {
  if (!samples_present()) GTEST_SKIP() << "no sample lists beside the repository";
  const SelfCase cases[] = {
      {std::string(kPyqwk), {1, 2, 3, 4, 5}, 1},
      {std::string(kDoveNet), {2001, 2002, 2006}, 2001},
      {"vision3-testbbs-long-name.dat", {0, 1}, 1},  // 1 comes first, 0 after it
      {"vision3-two-conferences.dat", {0, 1}, 0},
  };
  for (const SelfCase& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDirectory work;
    std::string config = "; each conference with itself\r\n";
    for (const int n : c.numbers)
      config += "CONVERT=" + std::to_string(n) + "," + std::to_string(n) + "\r\n";
    const ProgramResult result = check(work, c.file, c.file, config);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    const std::vector<std::string> lines = lines_of_text(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    long first_line = 2;
    while (c.numbers[static_cast<std::size_t>(first_line - 2)] != c.first) ++first_line;
    const std::string at = "c.cfg:" + std::to_string(first_line) + ": note: ";
    EXPECT_TRUE(lines[0].starts_with(at + "local " + std::to_string(c.first) + " \"")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with(at + "host " + std::to_string(c.first) + " \"")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(" 0 problems, 2 notes (2 first-conference)")) << lines[2];
  }
}

}  // namespace
}  // namespace zambro::e2e
