// One run at a time writes a report: a run locks the report before it cuts it, and a second run
// that finds it locked ends with a fault that says so, status 2, leaving the file to the first.
// Shown with a lock held by this test, as another run holds it, and with two runs of zambro
// at once, the first stopped while it holds the report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "testing/task_state_posix.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

constexpr std::string_view kOlderReport = "an older report\r\n";
const std::vector<std::string> kExamples = {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"};
const std::string kLockedNote =
    "zambro: compare.rpt: locked by another run until that run ends (compare.rpt is being "
    "written by another run)\n";
// Long enough for any state to come about on a loaded machine.
constexpr auto kDeadline = seconds(60);

std::string golden_report() {
  return read_file(fs::path(ZAMBRO_GOLDEN_DIR) / "examples-compare.rpt");
}

// Whether any process holds a lock on the file, of whatever kind: /proc/locks names each lock's
// file by its device and inode.
bool is_locked(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return false;
  char file[64];
  std::snprintf(file, sizeof file, " %02x:%02x:%lu ", ::major(status.st_dev),
                ::minor(status.st_dev), static_cast<unsigned long>(status.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    if (line.find(file) != std::string::npos && line.find("WRITE") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// The process, other than this one, that has the file open; nullopt when none has.
std::optional<pid_t> process_with_open(const fs::path& path) {
  std::error_code error;
  for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
    const std::string name = process.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    if (pid == ::getpid()) continue;
    std::error_code unreadable;
    for (const fs::directory_entry& fd :
         fs::directory_iterator(process.path() / "fd", unreadable)) {
      std::error_code gone;
      if (fs::read_symlink(fd.path(), gone) == path) return pid;
    }
  }
  return std::nullopt;
}

// The state letter of a process in /proc/PID/stat ('T' when stopped), or '?' once it is gone.
char state_of(pid_t pid) {
  const std::string text = read_proc_file("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t end_of_name = text.rfind(") ");
  return end_of_name == std::string::npos ? '?' : text[end_of_name + 2];
}

template <typename Condition>
bool wait_for(Condition condition) {
  const auto deadline = steady_clock::now() + kDeadline;
  while (!condition()) {
    if (steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(1));
  }
  return true;
}

// A lock held as another run holds it: a record lock over the whole file, taken on a
// description of its own.
class HeldLock {
 public:
  explicit HeldLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock whole_file {};
    whole_file.l_type = F_WRLCK;
    whole_file.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &whole_file) == 0;
  }
  ~HeldLock() { release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return held_; }
  void release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool held_ = false;
};

TEST(ReportLock, ARunLeavesALockedReportAloneAndWritesItOnceReleased) {
  ScratchDirectory work;
  copy_examples(work);
  work.write("compare.rpt", kOlderReport);
  HeldLock lock(work.path() / "compare.rpt");
  ASSERT_TRUE(lock.held());

  const ProgramResult refused = run_program(work.path(), kExamples, "");

  EXPECT_EQ(refused.exit_status, 2) << refused.out << refused.err;
  EXPECT_EQ(refused.err, kLockedNote);
  EXPECT_NE(refused.out.find("compare.rpt is being written by another run in module "),
            std::string::npos)
      << refused.out;
  EXPECT_EQ(work.read("compare.rpt"), kOlderReport);

  lock.release();
  const ProgramResult written = run_program(work.path(), kExamples, "");
  EXPECT_EQ(written.exit_status, 0) << written.err;
  EXPECT_EQ(work.read("compare.rpt"), golden_report());
}

// The heading of a report: its first three lines.
std::string heading_of(const std::string& report) {
  std::size_t end = 0;
  for (int line = 0; line < 3; ++line) end = report.find("\r\n", end) + 2;
  return report.substr(0, end);
}

// The row that CONVERT=1,101 makes of the examples' lists, from a run of its own.
std::string row_of_one_pairing() {
  ScratchDirectory one;
  copy_examples(one);
  one.write("ONE.CFG", "CONVERT=1,101\r\n");
  const ProgramResult result = run_program(one.path(), {"LOCAL.DAT", "HOST.DAT", "ONE.CFG"}, "");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  const std::string report = one.read("compare.rpt");
  return report.substr(heading_of(report).size());
}

// Whether the file is the examples' heading, then `row` `rows` times, and nothing else.
bool holds_heading_then_rows(const fs::path& path, const std::string& row, int rows) {
  const std::string report = read_file(path);
  const std::string heading = heading_of(golden_report());
  if (!report.starts_with(heading) ||
      report.size() != heading.size() + row.size() * static_cast<std::size_t>(rows)) {
    return false;
  }
  for (std::size_t at = heading.size(); at < report.size(); at += row.size()) {
    if (report.compare(at, row.size(), row) != 0) return false;
  }
  return true;
}

// Two runs at once: the first, caught while it holds the report and stopped there, keeps it;
// the second ends at once without touching it; the first then goes on and writes it whole.
TEST(ReportLock, ASecondRunAtOnceLeavesTheReportToTheFirst) {
  ScratchDirectory work;
  copy_examples(work);
  work.write("compare.rpt", kOlderReport);
  const fs::path report = fs::canonical(work.path() / "compare.rpt");
  // A run ends before it is caught only on a machine fast enough to write the whole report
  // between two looks; each attempt doubles its length.
  for (int rows = 1'000'000, attempt = 0; attempt < 4; rows *= 2, ++attempt) {
    std::string config;
    config.reserve(static_cast<std::size_t>(rows) * 15);
    for (int i = 0; i < rows; ++i) config += "CONVERT=1,101\r\n";
    work.write("BIG.CFG", config);
    config.clear();

    std::atomic<bool> first_ended = false;
    ProgramResult first;
    // Joined however the attempt ends.
    std::jthread first_run([&] {
      first = run_program(work.path(), {"LOCAL.DAT", "HOST.DAT", "BIG.CFG"}, "", seconds(600));
      first_ended = true;
    });
    std::optional<pid_t> holder;
    ASSERT_TRUE(wait_for([&] {
      if (first_ended) return true;
      if (is_locked(report)) holder = process_with_open(report);
      return holder.has_value();
    })) << "the first run neither locked the report nor ended within the deadline";
    if (!holder) {
      first_run.join();
      ASSERT_EQ(first.exit_status, 0) << first.err;
      continue;
    }
    ::kill(*holder, SIGSTOP);
    if (!wait_for([&] { return state_of(*holder) == 'T' || first_ended; })) {
      ::kill(*holder, SIGCONT);
      FAIL() << "the first run neither stopped nor ended within the deadline";
    }
    // Caught just as it closed the report: it ends, and the next attempt tries again.
    if (first_ended || !is_locked(report)) {
      if (!first_ended) ::kill(*holder, SIGCONT);
      first_run.join();
      ASSERT_EQ(first.exit_status, 0) << first.err;
      continue;
    }
    const std::string while_held = read_file(report);

    const ProgramResult second = run_program(work.path(), kExamples, "");

    EXPECT_EQ(second.exit_status, 2) << second.out << second.err;
    EXPECT_EQ(second.err, kLockedNote);
    EXPECT_EQ(read_file(report), while_held) << "the second run changed the report";
    ::kill(*holder, SIGCONT);
    first_run.join();
    EXPECT_EQ(first.exit_status, 0) << first.err;
    EXPECT_TRUE(holds_heading_then_rows(report, row_of_one_pairing(), rows))
        << "the first run's report is not its own, whole";
    return;
  }
  FAIL() << "every first run ended before it could be caught holding the report";
}

}  // namespace
}  // namespace zambro::e2e
