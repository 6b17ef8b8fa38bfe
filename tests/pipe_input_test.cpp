// An input given as a pipe: a named pipe, the /dev/fd/63 of a shell's `<(...)`, or /dev/stdin
// while the keys do not come from there. The run reads it once, whole, and everything it shows
// and writes, the check and the JSON included, is what a run on the same bytes as a regular file
// of the same name gives. A pipe past 64 MB is a fault before the report is opened; standard
// input is no input while the paths are typed from it; the report is never written onto a pipe
// that is an input; and a pipe whose writer stays silent holds no signal up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "files/pipe_copies.h"
#include "program_run.h"
#include "running_program.h"
#include "testing/scratch_directory.h"
#include "testing/task_state_posix.h"
#include "testing/zip_builder.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::vector<std::string> kInputs = {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"};
constexpr std::string_view kOldReport = "the report of an earlier run\r\n";

// A named pipe made at `path` and a writer that pours `bytes` into it once a reader has opened
// it, then closes it, or, when it is to stay silent, holds it open without a further byte until
// the writer is destroyed. A reader that never comes, or one that leaves early, ends the writer
// all the same.
class PipeWriter {
 public:
  PipeWriter(const fs::path& path, std::string bytes, bool stays_silent = false)
      : path_(path), bytes_(std::move(bytes)), stays_silent_(stays_silent) {
    if (::mkfifo(path.c_str(), 0600) != 0) {
      ADD_FAILURE() << "mkfifo " << path << ": " << std::strerror(errno);
      return;
    }
    thread_ = std::thread([this] { pour(); });
  }
  ~PipeWriter() {
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_changed_.notify_all();
    if (!thread_.joinable()) return;
    // A writer still waiting for a reader, or for room in the pipe, is let through by one.
    const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader >= 0) {
      ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
      char buffer[65536];
      while (!done_ && ::read(reader, buffer, sizeof buffer) > 0) {
      }
    }
    thread_.join();
    if (reader >= 0) ::close(reader);
  }
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;

  // Every byte is in the pipe.
  bool poured() const { return poured_; }

 private:
  void pour() {
    // A reader that left makes the write fail with EPIPE, never a signal to the test.
    sigset_t sigpipe;
    ::sigemptyset(&sigpipe);
    ::sigaddset(&sigpipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &sigpipe, nullptr);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
      std::size_t written = 0;
      while (written < bytes_.size()) {
        const ssize_t put = ::write(fd, bytes_.data() + written, bytes_.size() - written);
        if (put <= 0) break;
        written += static_cast<std::size_t>(put);
      }
      poured_ = written == bytes_.size();
      if (stays_silent_) {
        std::unique_lock lock(mutex_);
        released_changed_.wait(lock, [this] { return released_; });
      }
      ::close(fd);
    }
    done_ = true;
  }

  fs::path path_;
  std::string bytes_;
  bool stays_silent_;
  std::atomic<bool> poured_ = false;
  std::atomic<bool> done_ = false;
  std::mutex mutex_;
  std::condition_variable released_changed_;
  bool released_ = false;
  std::thread thread_;
};

// How a run takes its paths and what it writes.
struct RunForm {
  const char* name;
  std::vector<std::string> options;
  bool typed = false;  // the paths typed from standard input, not given
};

void PrintTo(const RunForm& form, std::ostream* out) {
  *out << form.name;
}

const RunForm kForms[] = {
    {"Screen", {}},
    {"Check", {"--check", "--screen=none"}},
    {"Json", {"--json"}},
    {"Typed", {}, true},
};

ProgramResult run_in(const ScratchDirectory& work, const RunForm& form,
                     const std::vector<std::string>& inputs = kInputs) {
  std::vector<std::string> arguments = form.options;
  if (!form.typed) arguments.insert(arguments.end(), inputs.begin(), inputs.end());
  const std::string typed = form.typed ? typed_paths(inputs[0], inputs[1], inputs[2]) : "";
  return run_program(work.path(), arguments, typed);
}

void expect_same_run(const ProgramResult& from_pipe, const ProgramResult& from_file) {
  EXPECT_EQ(from_pipe.exit_status, from_file.exit_status) << from_pipe.err;
  EXPECT_EQ(from_pipe.err, from_file.err);
  EXPECT_EQ(from_pipe.out, from_file.out);
}

// Two work directories alike, but that `piped` is a pipe in one of them.
class PipedInput : public testing::TestWithParam<std::tuple<std::string, RunForm>> {
 protected:
  void SetUp() override {
    copy_examples(files_);
    copy_examples(pipes_);
  }
  ScratchDirectory files_;
  ScratchDirectory pipes_;
};

TEST_P(PipedInput, RunsAsOnTheSameBytesInAFile) {
  const auto& [piped, form] = GetParam();
  const std::string bytes = files_.read(piped);
  fs::remove(pipes_.path() / piped);
  const PipeWriter writer(pipes_.path() / piped, bytes);
  const ProgramResult from_pipe = run_in(pipes_, form);
  const ProgramResult from_file = run_in(files_, form);
  EXPECT_TRUE(writer.poured());
  expect_same_run(from_pipe, from_file);
  EXPECT_EQ(pipes_.read("compare.rpt"), files_.read("compare.rpt"));
}

std::string case_name(const testing::TestParamInfo<PipedInput::ParamType>& info) {
  std::string file = std::get<0>(info.param);
  file.erase(file.find('.'), 1);
  return file + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EachInput, PipedInput,
                         testing::Combine(testing::ValuesIn(kInputs), testing::ValuesIn(kForms)),
                         case_name);

// A packet in a pipe is a packet still: its reader seeks in the run's copy of the pipe.
TEST(PipeInput, APacketFromAPipeRunsAsTheSamePacketInAFile) {
  for (const RunForm& form : kForms) {
    SCOPED_TRACE(form.name);
    ScratchDirectory files;
    ScratchDirectory pipes;
    copy_examples(files);
    copy_examples(pipes);
    const std::string packet = ZipBuilder()
                                   .add("MESSAGES.DAT", std::string(4096, 'm'))
                                   .add("CONTROL.DAT", files.read("HOST.DAT"))
                                   .bytes();
    files.write("HOST.QWK", packet);
    const PipeWriter writer(pipes.path() / "HOST.QWK", packet);
    const std::vector<std::string> inputs = {"LOCAL.DAT", "HOST.QWK", "RNET.CFG"};
    expect_same_run(run_in(pipes, form, inputs), run_in(files, form, inputs));
    EXPECT_EQ(pipes.read("compare.rpt"), files.read("compare.rpt"));
  }
}

// As a new user tries it: a list straight from another program, through the shell's <(...), and
// through standard input when every path is given.
TEST(PipeInput, AListFromAProcessSubstitutionOrStandardInput) {
  ScratchDirectory files;
  copy_examples(files);
  const ProgramResult from_file = run_program(files.path(), kInputs, "");
  ASSERT_EQ(from_file.exit_status, 0) << from_file.err;
  const std::string report = files.read("compare.rpt");

  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult substituted =
      run_program(work.path(), {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"}, "",
                  RunOptions{.launcher = {"bash", "-c", R"(exec "$0" "$1" <(cat "$2") "$3")"}});
  EXPECT_EQ(substituted.exit_status, 0) << substituted.err;
  EXPECT_EQ(substituted.err, "");
  EXPECT_EQ(work.read("compare.rpt"), report);

  fs::remove(work.path() / "compare.rpt");
  const ProgramResult from_stdin = run_program(
      work.path(), {"--check", "LOCAL.DAT", "/dev/stdin", "RNET.CFG"}, files.read("HOST.DAT"));
  const ProgramResult checked =
      run_program(files.path(), {"--check", "LOCAL.DAT", "HOST.DAT", "RNET.CFG"}, "");
  EXPECT_EQ(from_stdin.exit_status, checked.exit_status) << from_stdin.err;
  EXPECT_EQ(from_stdin.err, "");
  EXPECT_EQ(work.read("compare.rpt"), report);
}

// While the paths are typed, standard input is where they come from: a list cannot come from
// there too, and the note says why.
TEST(PipeInput, StandardInputIsNoInputWhileThePathsAreTypedFromIt) {
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result =
      run_program(work.path(), {"LOCAL.DAT"}, "/dev/stdin\r\nRNET.CFG\r\n");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err,
            "zambro: /dev/stdin: not found: standard input is where the keys come from\n");
  EXPECT_NE(result.out.find("File:/dev/stdin not found"), std::string::npos) << result.out;
}

// A pipe past what the run keeps of one is a fault that names it and the limit, raised when it
// is opened: the configuration is opened before the report, so an older report stays either way.
TEST(PipeInput, APipePastTheLimitIsAFaultBeforeTheReportIsOpened) {
  for (const std::string piped : {"HOST.DAT", "RNET.CFG"}) {
    SCOPED_TRACE(piped);
    ScratchDirectory work;
    copy_examples(work);
    fs::remove(work.path() / piped);
    work.write("compare.rpt", std::string(kOldReport));
    const PipeWriter writer(work.path() / piped, std::string(PipeCopies::kLimit + 1, '\n'));
    const ProgramResult result = run_program(work.path(), kInputs, "", 60s);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, "zambro: " + piped +
                              ": the pipe holds more than 64 MB, the most that zambro keeps of a "
                              "pipe (Out of memory)\n");
    EXPECT_EQ(work.read("compare.rpt"), kOldReport);
  }
}

// The report is refused onto a pipe that is an input, by its name and through a link, as onto
// any input: judged by identity, before the open, which a pipe without a reader would fail.
TEST(PipeInput, TheReportIsNeverWrittenOntoAPipeThatIsAnInput) {
  for (const std::string report : {"HOST.DAT", "LINK.RPT"}) {
    SCOPED_TRACE(report);
    ScratchDirectory work;
    copy_examples(work);
    const std::string bytes = work.read("HOST.DAT");
    fs::remove(work.path() / "HOST.DAT");
    fs::create_symlink("HOST.DAT", work.path() / "LINK.RPT");
    const PipeWriter writer(work.path() / "HOST.DAT", bytes);
    std::vector<std::string> arguments = {"--report=" + report};
    arguments.insert(arguments.end(), kInputs.begin(), kInputs.end());
    const ProgramResult result = run_program(work.path(), arguments, "");
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find("would overwrite the input HOST.DAT"), std::string::npos)
        << result.err;
  }
}

// A writer that stays silent holds the run in its read, where a signal ends it at once.
TEST(PipeInput, ASignalEndsARunThatASilentPipeHolds) {
  ScratchDirectory work;
  copy_examples(work);
  const std::string list = work.read("HOST.DAT");
  fs::remove(work.path() / "HOST.DAT");
  const PipeWriter writer(work.path() / "HOST.DAT", list.substr(0, list.size() / 2),
                          /*stays_silent=*/true);
  RunningProgram run(work.path(), kInputs);
  ASSERT_TRUE(wait_until([&] {
    return writer.poured() && sleeps_without_timeout(task_state(run.pid()));
  })) << "the run never came to wait for the pipe within 30 s";
  run.send(SIGTERM);
  const std::optional<Ending> ending = run.wait_for_end();
  ASSERT_TRUE(ending) << "still running 30 s after SIGTERM";
  EXPECT_EQ(ending->status, 128 + SIGTERM);
  EXPECT_LT(ending->after_signal, 1s);
}

}  // namespace
}  // namespace zambro::e2e
