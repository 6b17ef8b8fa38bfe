// A file edited between the run and the check's second reading, with --check and with --json: any
// change of a line the run read is told, also one that keeps every value the run took from the
// line, naming the file and the first line that differs, with status 2 and no findings.
//
// The edit has to fall after the run read the files and before the check reads them again. The
// report goes into a named pipe that this test opens for reading first: its first bytes say the
// run has read both lists and opened the configuration, and the report is larger than a pipe
// holds, so the run cannot finish (nor its check begin) until the test reads the rest. The test
// edits meanwhile, replacing the file by a new one, so that the run's own reading of the
// configuration, already open, goes on in the old one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"
#include "testing/control_file_builder.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;

constexpr auto kDeadline = std::chrono::seconds(30);

const std::string kLocal =
    ControlFileBuilder({{"0", "Main Board"}, {"1", "Sysops"}, {"2", "Chat"}}).bytes();
const std::string kHost =
    ControlFileBuilder({{"0", "Main Board"}, {"101", "Sysops"}, {"102", "Chat"}}).bytes();

// Far more report than a pipe holds (some 80 bytes a row), in few enough lines that the check
// names the very line that changed (line_digest.h).
std::string configuration() {
  std::string config = "; pairings with the hub\r\nCONVERT=1, 101\r\nCONVERT=2,102\r\n";
  for (int i = 0; i < 4000; ++i) config += "CONVERT=2,102 ; again\r\n";
  return config;
}

// The first line (counting from 1) where two texts of CR LF lines differ.
long first_differing_line(const std::string& before, const std::string& after) {
  long line = 1;
  for (std::size_t i = 0; i < before.size() && i < after.size() && before[i] == after[i]; ++i) {
    if (before[i] == '\n') ++line;
  }
  return line;
}

// Reads the pipe's first bytes, calls `edit`, then reads the pipe to its end. Fails the test
// when the first bytes do not come by the deadline (the edit is then made all the same).
void read_report_around(int fd, const std::function<void()>& edit) {
  pollfd first{fd, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ADD_FAILURE() << "no report came into the pipe within " << kDeadline.count() << " s";
      break;
    }
    const int ready = ::poll(&first, 1, static_cast<int>(left.count()));
    if (ready > 0) break;
    if (ready < 0 && errno != EINTR) {
      ADD_FAILURE() << "poll: " << std::strerror(errno);
      break;
    }
  }
  edit();
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char buffer[65536];
  while (::read(fd, buffer, sizeof buffer) > 0) {
  }
}

// Runs zambro with `options` on the three files, the report into a pipe, and `edit` made
// between the run's reading and the check's.
ProgramResult run_with_edit_between(const ScratchDirectory& work,
                                    const std::vector<std::string>& options,
                                    const std::function<void()>& edit) {
  const fs::path pipe = work.path() / "report.fifo";
  if (!fs::exists(pipe) && ::mkfifo(pipe.c_str(), 0600) != 0) {
    ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
    return {};
  }
  // Open before the run, without waiting for a writer, so that the run's report finds a reader.
  const int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    ADD_FAILURE() << "open the pipe: " << std::strerror(errno);
    return {};
  }
  std::thread reader([&] { read_report_around(fd, edit); });
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {"--report=report.fifo", "LOCAL.DAT", "HOST.DAT", "RNET.CFG"});
  ProgramResult result = run_program(work.path(), arguments, "", kDeadline);
  reader.join();
  ::close(fd);
  return result;
}

// Puts a new file in the place of `name`, as an editor that saves by renaming does.
void replace(const ScratchDirectory& work, const std::string& name, const std::string& bytes) {
  work.write(name + ".new", bytes);
  fs::rename(work.path() / (name + ".new"), work.path() / name);
}

struct Edit {
  const char* what;
  std::string file;
  std::string before;  // a line of the file as the run reads it
  std::string after;   // the same line in the file the check reads
};

const Edit kEdits[] = {
    {"the same values written otherwise", "RNET.CFG", "CONVERT=1, 101", "CONVERT=1,+101"},
    {"a comment, on line 1", "RNET.CFG", "; pairings with the hub", "; pairings with the HUB"},
    {"a conference name in the local list", "LOCAL.DAT", "Sysops", "Sysops "},
    {"a conference name in the host list", "HOST.DAT", "Chat", "chat"},
};

const std::vector<std::string> kCheck = {"--check", "--screen=none"};
const std::vector<std::string> kJson = {"--json"};

TEST(ChangedSinceRun, AnEditOfAnyLineTheRunReadEndsTheCheckAtThatLine) {
  const std::string config = configuration();
  for (const Edit& edit : kEdits) {
    for (const auto& options : {kCheck, kJson}) {
      const bool json = options == kJson;
      SCOPED_TRACE(std::string(edit.what) + (json ? ", --json" : ", --check"));
      ScratchDirectory work;
      const std::string original = edit.file == "RNET.CFG"    ? config
                                   : edit.file == "LOCAL.DAT" ? kLocal
                                                              : kHost;
      work.write("LOCAL.DAT", kLocal);
      work.write("HOST.DAT", kHost);
      work.write("RNET.CFG", config);
      // The line, found after the line end before it (or at the start of the file).
      const std::size_t at = ("\n" + original).find("\n" + edit.before + "\r");
      ASSERT_NE(at, std::string::npos) << "no such line";
      std::string edited = original;
      edited.replace(at, edit.before.size(), edit.after);
      const std::string note = "zambro: " + edit.file + ":" +
                               std::to_string(first_differing_line(original, edited)) +
                               ": the file changed since the run read it\n";

      const ProgramResult result =
          run_with_edit_between(work, options, [&] { replace(work, edit.file, edited); });
      EXPECT_EQ(result.exit_status, 2);
      EXPECT_EQ(result.err, note);
      if (json) {
        const auto document = nlohmann::json::parse(result.out, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << result.out;
        EXPECT_EQ(document["status"], 2);
        EXPECT_EQ("zambro: " + document["fault"]["note"].get<std::string>() + "\n", note);
        EXPECT_TRUE(document["findings"].is_null());
      } else {
        EXPECT_TRUE(result.out.empty()) << result.out.substr(0, 400);
      }
    }
  }
}

// The same runs with nothing edited find what the files hold: the pipe alone changes nothing.
TEST(ChangedSinceRun, WithoutAnEditTheCheckFindsWhatTheFilesHold) {
  ScratchDirectory work;
  work.write("LOCAL.DAT", kLocal);
  work.write("HOST.DAT", kHost);
  work.write("RNET.CFG", configuration());
  for (const auto& options : {kCheck, kJson}) {
    const ProgramResult result = run_with_edit_between(work, options, [] {});
    EXPECT_EQ(result.exit_status, 4);  // local 2 and host 102 are paired by many lines
    EXPECT_EQ(result.err, "");
  }
}

}  // namespace
}  // namespace zambro::e2e
