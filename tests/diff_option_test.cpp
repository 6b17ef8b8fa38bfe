// The program run with --diff: the fixes it proposes as a patch that GNU patch applies to the
// configuration, CR LF or LF, after which the check has none of the problems fixed and --diff
// proposes nothing more; the patch on the second examples is the one the README shows; nothing
// on the first examples and after a run that does not complete; the configuration never written.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kPaths = {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"};
constexpr const char* kPatch = "/usr/bin/patch";  // GNU patch, Debian's package "patch"
constexpr const char* kDiff = "/usr/bin/diff";    // GNU diff, Debian's essential "diffutils"

void copy_renumbered(const ScratchDirectory& work) {
  for (const std::string& name : kPaths) {
    fs::copy_file(fs::path(ZAMBRO_EXAMPLES_DIR) / "renumbered" / name, work.path() / name);
  }
}

std::vector<std::string> with(std::vector<std::string> options,
                              const std::vector<std::string>& paths = kPaths) {
  options.insert(options.end(), paths.begin(), paths.end());
  return options;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The check's problems: its lines without the notes and the summary.
std::vector<std::string> problems(const std::string& check) {
  std::vector<std::string> found;
  for (const std::string& line : lines_of(check)) {
    if (line.find(": note: ") == std::string::npos && !line.starts_with("zambro: ")) {
      found.push_back(line);
    }
  }
  return found;
}

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The diff's hunks, from the first "@@" line on.
std::string hunks(const std::string& diff) {
  const std::size_t first = diff.find("\n@@ ");
  return first == std::string::npos ? "" : diff.substr(first + 1);
}

std::string without_cr_before_lf(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// The patch the README shows for the second examples: its block fenced as "diff".
std::string readme_diff() {
  const std::string readme = read_file(fs::path(ZAMBRO_SOURCE_DIR) / "README.md");
  const std::string fence = "```diff\n";
  const std::size_t start = readme.find(fence);
  if (start == std::string::npos) return "";
  const std::size_t body = start + fence.size();
  return readme.substr(body, readme.find("```\n", body) - body);
}

TEST(DiffOption, OnTheRenumberedExamplesIsTheReadmesPatch) {
  ScratchDirectory work;
  copy_renumbered(work);
  const ProgramResult result = run_program(work.path(), with({"--diff"}), "");
  EXPECT_EQ(result.exit_status, 4);
  EXPECT_EQ(result.err, "");
  // The README cannot show the CRs of the file's line ends; every line of the hunks has them.
  EXPECT_EQ(without_cr_before_lf(result.out), readme_diff());
  for (const std::string& line : lines_of(hunks(result.out))) {
    if (!line.starts_with("@@")) {
      EXPECT_TRUE(line.ends_with("\r")) << line;
    }
  }
}

TEST(DiffOption, OnTheFirstExamplesProposesNothing) {
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult diff = run_program(work.path(), with({"--diff"}), "");
  const ProgramResult check = run_program(work.path(), with({"--check", "--screen=none"}), "");
  EXPECT_EQ(diff.out, "");
  EXPECT_EQ(diff.err, "");
  EXPECT_EQ(diff.exit_status, check.exit_status);
  EXPECT_EQ(diff.exit_status, 4);
}

// GNU patch applies the diff to the configuration as the BBS wrote it (CR LF) and as a Unix
// editor would have saved it (LF). The hunks are those diff -u writes between the two files,
// the line ends stay the file's own, the check finds none of the fixed problems and no new one,
// and --diff has nothing more to propose.
TEST(DiffOption, PatchAppliesItAndLeavesNothingMoreToPropose) {
  ASSERT_TRUE(fs::exists(kPatch)) << "GNU patch is not installed (Debian package patch)";
  for (const bool crlf : {true, false}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    ScratchDirectory work;
    copy_renumbered(work);
    if (!crlf) work.write("RNET.CFG", without_cr_before_lf(work.read("RNET.CFG")));
    const std::string before = work.read("RNET.CFG");
    const ProgramResult check = run_program(work.path(), with({"--check", "--screen=none"}), "");
    const ProgramResult diff = run_program(work.path(), with({"--diff"}), "");
    ASSERT_EQ(diff.exit_status, 4);
    ASSERT_NE(diff.out, "");

    const ProgramResult patch = run_other_program(kPatch, work.path(), {"RNET.CFG"}, diff.out);
    EXPECT_EQ(patch.exit_status, 0) << patch.out << patch.err;
    EXPECT_EQ(patch.out, "patching file RNET.CFG\n");
    EXPECT_FALSE(work.exists("RNET.CFG.rej"));
    const std::string after = work.read("RNET.CFG");
    const auto count = [&after](std::string_view what) {
      std::size_t found = 0;
      for (std::size_t at = after.find(what); at != std::string::npos;
           at = after.find(what, at + 1)) {
        ++found;
      }
      return found;
    };
    EXPECT_EQ(count("\r\n"), crlf ? count("\n") : 0) << "line ends not all the file's own";

    work.write("before.cfg", before);
    const ProgramResult compared =
        run_other_program(kDiff, work.path(), {"-u", "before.cfg", "RNET.CFG"}, "");
    EXPECT_EQ(hunks(compared.out), hunks(diff.out));

    const ProgramResult recheck = run_program(work.path(), with({"--check", "--screen=none"}), "");
    const std::vector<std::string> left = problems(recheck.out);
    for (const std::string& problem : left) {
      EXPECT_TRUE(mentions(problems(check.out), problem)) << "a new problem: " << problem;
    }
    EXPECT_LT(left.size(), problems(check.out).size());
    for (const char* fixed : {"local 6 ", "local 7 ", "local 8 ", "local 10 "}) {
      EXPECT_FALSE(mentions(lines_of(recheck.out), fixed)) << recheck.out;
    }
    const ProgramResult again = run_program(work.path(), with({"--diff"}), "");
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.exit_status, recheck.exit_status);
  }
}

// zambro only reads the configuration: its bytes and its time stay, and so does everything else
// in the directory but the report.
TEST(DiffOption, NeverWritesTheConfiguration) {
  ScratchDirectory work;
  copy_renumbered(work);
  const fs::path config = work.path() / "RNET.CFG";
  const fs::file_time_type old_time = fs::last_write_time(config) - std::chrono::hours(48);
  fs::last_write_time(config, old_time);
  const std::string bytes = work.read("RNET.CFG");
  const ProgramResult result = run_program(work.path(), with({"--diff"}), "");
  EXPECT_NE(result.out, "");
  EXPECT_EQ(work.read("RNET.CFG"), bytes);
  EXPECT_EQ(fs::last_write_time(config), old_time);
  std::vector<std::string> entries;
  for (const fs::directory_entry& entry : fs::directory_iterator(work.path())) {
    entries.push_back(entry.path().filename().string());
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries,
            (std::vector<std::string>{"HOST.DAT", "LOCAL.DAT", "RNET.CFG", "compare.rpt"}));
}

// Patch skips the comment lines as text before the diff whatever the configuration is called,
// even a name that begins as a line patch acts on.
TEST(DiffOption, PatchSkipsTheCommentsWhateverTheFilesName) {
  ASSERT_TRUE(fs::exists(kPatch)) << "GNU patch is not installed (Debian package patch)";
  ScratchDirectory reference;
  copy_renumbered(reference);
  const std::string diff = run_program(reference.path(), with({"--diff"}), "").out;
  ASSERT_EQ(run_other_program(kPatch, reference.path(), {"RNET.CFG"}, diff).exit_status, 0);
  for (const std::string name : {"Prereq", "--- RNET.CFG", "Index", "12a13", "@@ -1 +1 @@"}) {
    SCOPED_TRACE(name);
    ScratchDirectory work;
    copy_renumbered(work);
    fs::rename(work.path() / "RNET.CFG", work.path() / name);
    const ProgramResult result =
        run_program(work.path(), {"--diff", "LOCAL.DAT", "HOST.DAT", "--", name}, "");
    ASSERT_EQ(result.exit_status, 4);
    const ProgramResult patch = run_other_program(kPatch, work.path(), {"./" + name}, result.out);
    EXPECT_EQ(patch.exit_status, 0) << patch.out << patch.err;
    EXPECT_EQ(work.read(name), reference.read("RNET.CFG"));
  }
}

// The configuration from a pipe is read once; the diff is made from the run's copy.
TEST(DiffOption, AConfigurationFromAPipe) {
  ScratchDirectory work;
  copy_renumbered(work);
  const std::string from_file = run_program(work.path(), with({"--diff"}), "").out;
  const ProgramResult piped = run_program(
      work.path(), {"--diff", "LOCAL.DAT", "HOST.DAT", "/dev/stdin"}, work.read("RNET.CFG"));
  EXPECT_EQ(piped.exit_status, 4);
  EXPECT_EQ(hunks(piped.out), hunks(from_file));
  EXPECT_TRUE(piped.out.find("\n--- /dev/stdin\n+++ /dev/stdin\n") != std::string::npos)
      << piped.out;
}

// A configuration that patch would not read as the run read it gets no diff, a note that says
// why, and the check's status.
TEST(DiffOption, NoDiffWherePatchWouldNotApplyItFaithfully) {
  ScratchDirectory work;
  copy_renumbered(work);
  std::string config = work.read("RNET.CFG");
  config.replace(config.find("NODE=HARBOUR\r\n"), 14, "NODE=HARBOUR\r");
  work.write("RNET.CFG", config);
  const ProgramResult result = run_program(work.path(), with({"--diff"}), "");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.exit_status, 4);
  EXPECT_EQ(result.err,
            "zambro: RNET.CFG:3: no diff: the line ends in a lone CR, which patch does not take "
            "for a line end\n");
}

// A run that does not complete writes no diff and ends as it would without --diff.
TEST(DiffOption, NoDiffAfterARunThatDoesNotComplete) {
  struct Case {
    const char* label;
    std::vector<std::string> arguments;
    std::string typed;
    int status;
  };
  const std::vector<Case> cases = {
      {"a missing file", {"LOCAL.DAT", "NONE.DAT", "RNET.CFG"}, "", 1},
      {"a fault in a list", {"LOCAL.DAT", "CUT.DAT", "RNET.CFG"}, "", 2},
      {"the input ended", {"LOCAL.DAT"}, "HOST.DAT\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDirectory work;
    copy_renumbered(work);
    const std::string host = work.read("HOST.DAT");
    work.write("CUT.DAT", host.substr(0, host.find("For Sale")));
    const ProgramResult diff = run_program(work.path(), with({"--diff"}, c.arguments), c.typed);
    const ProgramResult plain =
        run_program(work.path(), with({"--screen=none"}, c.arguments), c.typed);
    EXPECT_EQ(diff.exit_status, c.status);
    EXPECT_EQ(diff.out, "");
    EXPECT_EQ(diff.err, plain.err);
  }
}

TEST(DiffOption, AFullStandardOutputIsAFault) {
  ScratchDirectory work;
  copy_renumbered(work);
  const std::vector<std::string> shell = {"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
  const ProgramResult result =
      run_program(work.path(), with({"--diff"}), "", std::chrono::seconds(20), shell);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err, "zambro: standard output: No space left on device\n");
}

}  // namespace
}  // namespace zambro::e2e
