/*
 * Exercises the write checks the way a run meets them, through Channels over an in-memory file
 * system. A table of targets drives one parametrised test: each case arranges what compare.rpt
 * leads to, then a report is opened, written and closed, and the files are inspected for damage.
 * Separate tests cover the wording of a refusal over an input and the lock between two runs, which
 * are played by two Channels objects on one file system.
 */
#include "files/write_target.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "files/channels.h"
#include "files/fault_sites.h"
#include "testing/fault_testing.h"
#include "testing/memory_file_system.h"

namespace zambro {
namespace {

constexpr std::uint32_t kOtherUser = 2000;
constexpr std::uint32_t kThirdUser = 3000;

struct TargetCase {
  const char* label;
  // Runs after the common input files and victim exist and before the report is opened, so it can
  // link to them.
  std::function<void(MemoryFileSystem&)> prepare;
  std::string refusal;              // "" when the report is written
  std::string local = "LOCAL.DAT";  // the local list as typed and opened
  // Found by GoogleTest through argument-dependent lookup, so a failing case prints its label and
  // not the raw bytes of the struct.
  friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.label; }
};

const TargetCase kTargetCases[] = {
    {"a new report", [](MemoryFileSystem&) {}, ""},
    {"a symbolic link to an input",
     [](MemoryFileSystem& fs) { fs.add_symlink("LOCAL.DAT", "compare.rpt"); },
     "compare.rpt would overwrite LOCAL.DAT"},
    {"a chain of links to an input",
     [](MemoryFileSystem& fs) {
       // Links are given as target, then link name. Here h leads to the directory host and
       // compare.rpt goes through h, so both links must be resolved before the input is
       // recognised.
       fs.add_symlink("host", "h");
       fs.add_symlink("h/HOST.DAT", "compare.rpt");
     },
     "compare.rpt would overwrite host/HOST.DAT"},
    {"a hard link to an input",
     [](MemoryFileSystem& fs) { fs.add_hard_link("RNET.CFG", "compare.rpt"); },
     "compare.rpt would overwrite RNET.CFG"},
    {"an input named the report in other case",
     [](MemoryFileSystem& fs) { fs.add_file("COMPARE.RPT", "local"); },
     "compare.rpt would overwrite COMPARE.RPT", "COMPARE.RPT"},
    {"a terminal", [](MemoryFileSystem& fs) { fs.add_terminal("compare.rpt"); },
     "compare.rpt is a terminal"},
    {"a link to a terminal",
     [](MemoryFileSystem& fs) {
       fs.add_terminal("dev/tty");
       fs.add_symlink("dev/tty", "compare.rpt");
     },
     "compare.rpt is a terminal"},
    {"a device that is no terminal", [](MemoryFileSystem& fs) { fs.add_device("compare.rpt"); },
     ""},
    // The program's own outputs, by identity as the inputs are: `zambro > compare.rpt`, and a
    // report named after a pipe that standard error writes to.
    {"the file standard output goes to",
     [](MemoryFileSystem& fs) {
       fs.add_file("compare.rpt", "the screen so far");
       fs.make_standard_stream("standard output", "compare.rpt");
     },
     "compare.rpt is standard output"},
    {"a link to the pipe standard error goes to",
     [](MemoryFileSystem& fs) {
       // Standard output gets a file of its own, so only the match with standard error can cause
       // the refusal, and only through the link to the pipe.
       fs.add_file("screen.txt", "");
       fs.add_device("proc/pipe");
       fs.make_standard_stream("standard output", "screen.txt");
       fs.make_standard_stream("standard error", "proc/pipe");
       fs.add_symlink("proc/pipe", "compare.rpt");
     },
     "compare.rpt is standard error"},
    {"the file standard input comes from",
     [](MemoryFileSystem& fs) {
       // This file is not in the list of inputs handed to the opening, so the refusal can come
       // only from the comparison with standard input.
       fs.add_file("compare.rpt", "LOCAL.DAT\nHOST.DAT\nRNET.CFG\n");
       fs.make_standard_stream("standard input", "compare.rpt");
     },
     "compare.rpt is standard input"},
    {"standard output and error elsewhere",
     [](MemoryFileSystem& fs) {
       // Shows that having standard streams is no reason to refuse: neither one shares its
       // identity with the report.
       fs.add_file("screen.txt", "");
       fs.add_device("dev/null");
       fs.make_standard_stream("standard output", "screen.txt");
       fs.make_standard_stream("standard error", "dev/null");
     },
     ""},
    // The protected-links rule: in a shared directory a link is followed only when it is the
    // running user's or the directory owner's.
    {"another user's link in a shared directory",
     [](MemoryFileSystem& fs) {
       // Sharing makes the directory sticky and world-writable. victim is not one of the inputs,
       // so nothing but the link rule can refuse this write.
       fs.share(".");
       fs.add_symlink("victim", "compare.rpt");
       fs.set_owner("compare.rpt", kOtherUser);
     },
     "compare.rpt follows another user's link in a sticky directory"},
    {"a dangling foreign link, which would create its target",
     [](MemoryFileSystem& fs) {
       fs.share(".");
       // The target does not exist, so there is no file to compare by identity; the test checks
       // afterwards that it was not created.
       fs.add_symlink("missing", "compare.rpt");
       fs.set_owner("compare.rpt", kOtherUser);
     },
     "compare.rpt follows another user's link in a sticky directory"},
    {"a foreign link further down the chain",
     [](MemoryFileSystem& fs) {
       // compare.rpt itself is the running user's link in a directory that is not shared. The
       // foreign link is the second step, so judging only the first link would let the write
       // through.
       fs.add_directory("tmp");
       fs.share("tmp");
       fs.add_symlink("victim", "tmp/planted");
       fs.set_owner("tmp/planted", kOtherUser);
       fs.add_symlink("tmp/planted", "compare.rpt");
     },
     "compare.rpt follows another user's link in a sticky directory"},
    {"the running user's own link in a shared directory",
     [](MemoryFileSystem& fs) {
       fs.share(".");
       // Passes although it leads to victim: the link is the user's own, and victim is not an
       // input.
       fs.add_symlink("victim", "compare.rpt");
     },
     ""},
    {"the directory owner's link in a shared directory",
     [](MemoryFileSystem& fs) {
       fs.share(".");
       // Directory and link have the same owner, which is what allows the link; without this line
       // the case would equal the refused one above.
       fs.set_owner(".", kOtherUser);
       fs.add_symlink("victim", "compare.rpt");
       fs.set_owner("compare.rpt", kOtherUser);
     },
     ""},
    {"another user's link in a directory that is not shared",
     [](MemoryFileSystem& fs) {
       // The directory is never shared, so the owner of the link does not matter.
       fs.add_symlink("victim", "compare.rpt");
       fs.set_owner("compare.rpt", kThirdUser);
     },
     ""},
};

class WriteTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(WriteTarget, IsRefusedBeforeAnythingIsWritten) {
  const TargetCase& c = GetParam();
  MemoryFileSystem fs;
  fs.add_file("LOCAL.DAT", "local");
  fs.add_file("host/HOST.DAT", "host");
  fs.add_file("RNET.CFG", "config");
  fs.add_file("victim", "a root-only file");
  c.prepare(fs);
  // Read after prepare, so it holds what the case itself put behind compare.rpt. A refused opening
  // must leave exactly this, neither cut nor created.
  const std::optional<std::string> report_before = fs.contents("compare.rpt");
  const std::vector<KeptFile> inputs = {
      {c.local, c.local}, {"host/HOST.DAT", "host/HOST.DAT"}, {"RNET.CFG", "RNET.CFG"}};
  Channels channels(fs);

  // All three steps run inside the catch, so a fault held back until the write or the close would
  // be seen too. The unchanged contents checked below show that it came in time.
  const std::optional<Fault> fault = fault_raised_by([&] {
    channels.open_for_writing("compare.rpt", 3, inputs);
    channels.write_item(3, "a report");
    channels.close(3);
  });

  if (c.refusal.empty()) {
    // The message is evaluated only when the expectation fails, that is, when there is a fault to
    // read it from.
    EXPECT_FALSE(fault) << fault->message();
  } else {
    // Has to end the test when there is no fault, because the next lines dereference it.
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message(), c.refusal);
    EXPECT_EQ(fault->location(), files_fault_site::kWriteTarget);
    EXPECT_EQ(fs.contents("compare.rpt"), report_before);
    EXPECT_EQ(fs.contents("victim"), "a root-only file");
    EXPECT_EQ(fs.kind("missing"), FileKind::kMissing);
  }
  // Holds whether the write was refused or allowed. c.local is used because one case has
  // COMPARE.RPT as its local list.
  EXPECT_EQ(fs.contents(c.local), "local");
  EXPECT_EQ(fs.contents("host/HOST.DAT"), "host");
  EXPECT_EQ(fs.contents("RNET.CFG"), "config");
  // A target refused after its opening, such as a terminal, must have its stream closed again.
  EXPECT_EQ(fs.open_streams(), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, WriteTarget, testing::ValuesIn(kTargetCases),
                         [](const testing::TestParamInfo<TargetCase>& test) {
                           // Test names may hold only letters, digits and underscores, so the rest
                           // is dropped: "a new report" becomes anewreport. Labels must still
                           // differ once that is done, as duplicate names are rejected.
                           std::string name;
                           for (const char* c = test.param.label; *c != '\0'; ++c) {
                             // The cast is needed because isalnum is undefined for a negative
                             // char.
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// The refusal's words name the input once, and the report only when it was named otherwise:
// the same name in any case is one file named once.
TEST(WriteTarget, NamesTheInputOnceAndTheReportWhenNamedOtherwise) {
  struct WordsCase {
    const char* report;
    const char* local;  // as typed
    const char* words;
  };
  // Only letter case counts as the same name. ./LOCAL.DAT is the same file but another spelling,
  // so it keeps its own name in the words, as the hard link does.
  const WordsCase cases[] = {
      {"LOCAL.DAT", "LOCAL.DAT", "the report would overwrite the input LOCAL.DAT"},
      {"local.dat", "LOCAL.DAT", "the report would overwrite the input LOCAL.DAT"},
      {"./LOCAL.DAT", "LOCAL.DAT", "./LOCAL.DAT would overwrite the input LOCAL.DAT"},
      {"hard.rpt", "local.dat", "hard.rpt would overwrite the input local.dat"},
  };
  for (const WordsCase& c : cases) {
    SCOPED_TRACE(c.report);
    MemoryFileSystem fs;
    fs.add_file("LOCAL.DAT", "local");
    fs.add_hard_link("LOCAL.DAT", "hard.rpt");
    // The path stays LOCAL.DAT while the shown name varies, so the words must repeat the name as
    // typed, local.dat in the last case, and not the name on disk.
    const std::vector<KeptFile> inputs = {{c.local, "LOCAL.DAT"}};
    Channels channels(fs);
    const std::optional<Fault> fault =
        fault_raised_by([&] { channels.open_for_writing(c.report, 3, inputs); });
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->explanation(), c.words);
    EXPECT_TRUE(fault->explanation_is_whole());
    EXPECT_EQ(fs.contents("LOCAL.DAT"), "local");
  }
}

// Two runs writing one report: the second, under any name of the file, finds it locked and leaves
// it to the first, whose rows alone it then holds; once the first has closed it, a run writes it
// again. A device takes no lock, so both write it.
TEST(WriteLock, LeavesTheFileToTheRunThatHoldsIt) {
  for (const char* second_name : {"compare.rpt", "link.rpt", "hard.rpt"}) {
    SCOPED_TRACE(second_name);
    MemoryFileSystem fs;
    fs.add_file("compare.rpt", "an older report");
    fs.add_symlink("compare.rpt", "link.rpt");
    fs.add_hard_link("compare.rpt", "hard.rpt");
    Channels first(fs);
    Channels second(fs);
    // No inputs are passed here or for the second run, which leaves the lock as the only ground
    // for a refusal.
    first.open_for_writing("compare.rpt", 3);
    first.write_item(3, "the first run's row");

    const std::optional<Fault> fault = fault_raised_by([&] {
      second.open_for_writing(second_name, 3);
      second.write_item(3, "the second run's row");
      second.close(3);
    });

    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message(), std::string(second_name) + " is being written by another run");
    EXPECT_EQ(fault->location(), files_fault_site::kWriteLocked);
    // The first run's row is not in the file until its close, so the old contents show that
    // neither opening has cut the file and that the second run wrote nothing.
    EXPECT_EQ(fs.contents("compare.rpt"), "an older report");
    first.close(3);
    EXPECT_EQ(fs.contents("compare.rpt"), "the first run's row");
    // The same Channels object and the same number 3 are used again, so the refused opening must
    // have left the number free, and the first run's close must have released the lock.
    second.open_for_writing(second_name, 3);
    second.write_item(3, "the next run's row");
    second.close(3);
    EXPECT_EQ(fs.contents("compare.rpt"), "the next run's row");
    EXPECT_EQ(fs.open_streams(), 0);
  }
}

TEST(WriteLock, IsNotTakenOnADevice) {
  MemoryFileSystem fs;
  fs.add_device("dev/null");
  Channels first(fs);
  Channels second(fs);
  first.open_for_writing("dev/null", 3);
  // The first run still has the device open at this point, so a lock taken on it would raise a
  // fault here.
  EXPECT_FALSE(fault_raised_by([&] { second.open_for_writing("dev/null", 3); }));
}

}  // namespace
}  // namespace zambro
