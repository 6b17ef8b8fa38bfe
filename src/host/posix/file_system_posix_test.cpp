#include "host/posix/file_system_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/interrupted.h"
#include "host/signals.h"
#include "testing/fault_testing.h"
#include "testing/scratch_directory.h"
#include "testing/wait_until.h"
#include "text/fault.h"

namespace zambro {
namespace {

class PosixFileSystemTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch_;
  std::string dir_ = scratch_.path().string() + "/";
  PosixFileSystem fs_;
};

TEST_F(PosixFileSystemTest, ErrorNumbersBecomeTheOperatorsMessages) {
  struct Mapping {
    int error_number;
    std::string_view message;
  } const mappings[] = {
      {EACCES, fault_text::kPathFileAccessError},
      {EPERM, fault_text::kPathFileAccessError},
      {EISDIR, fault_text::kPathFileAccessError},
      {EAGAIN, fault_text::kPermissionDenied},
      {EWOULDBLOCK, fault_text::kPermissionDenied},
      {ETXTBSY, fault_text::kPermissionDenied},
      {EROFS, fault_text::kPermissionDenied},
      {ENOSPC, fault_text::kDiskFull},
      {EFBIG, fault_text::kDiskFull},
      {EDQUOT, fault_text::kDiskFull},
      {EIO, fault_text::kDeviceIoError},
      {ENXIO, fault_text::kDeviceUnavailable},
      {ENODEV, fault_text::kDeviceUnavailable},
      {EPIPE, fault_text::kDeviceUnavailable},
      {EMFILE, fault_text::kTooManyFiles},
      {ENFILE, fault_text::kTooManyFiles},
      {ENOTDIR, fault_text::kPathNotFound},
      {ENAMETOOLONG, fault_text::kBadFileName},
      {EBADF, fault_text::kDeviceIoError},
      {EOVERFLOW, fault_text::kDeviceIoError},
  };
  for (const Mapping& m : mappings) {
    EXPECT_EQ(io_fault_text(m.error_number), m.message) << "errno " << m.error_number;
  }
}

TEST_F(PosixFileSystemTest, AMissingEntryIsAFileOrAPath) {
  std::filesystem::create_directory(dir_ + "sub");
  EXPECT_EQ(open_fault_text(fs_, ENOENT, dir_ + "sub/x"), fault_text::kFileNotFound);
  EXPECT_EQ(open_fault_text(fs_, ENOENT, dir_ + "nowhere/x"), fault_text::kPathNotFound);
  EXPECT_EQ(open_fault_text(fs_, EACCES, dir_ + "sub/x"), fault_text::kPathFileAccessError);
  EXPECT_EQ(fault_message_of([&] { fs_.open_for_reading(dir_ + "sub/x"); }),
            fault_text::kFileNotFound);
  EXPECT_EQ(fault_message_of([&] { fs_.open_for_writing(dir_ + "no/x"); }),
            fault_text::kPathNotFound);
}

TEST_F(PosixFileSystemTest, OpeningAPipeNeverWaitsAndReadingItWaitsForItsWriter) {
  const std::string pipe = dir_ + "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  EXPECT_EQ(fs_.kind(pipe), FileKind::kPipe);
  // No writer: the open returns at once; the read waits for a writer that comes later, as
  // `cat` does, rather than ending before it could write.
  auto input = fs_.open_for_reading(pipe);
  std::thread writer([&] {
    const int fd = ::open(pipe.c_str(), O_WRONLY);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t put = ::write(fd, "list", 4);
    ::close(fd);
  });
  std::string got;
  char bytes[8];
  while (const std::size_t count = input->read(bytes, sizeof bytes)) got.append(bytes, count);
  writer.join();
  EXPECT_EQ(got, "list");
  input->close();
  // No reader: the open is refused instead of waiting for one.
  EXPECT_EQ(fault_message_of([&] { fs_.open_for_writing(pipe); }), fault_text::kDeviceUnavailable);
}

// A read that a silent writer holds ends by a signal, as every read does.
TEST_F(PosixFileSystemTest, ASignalEndsAReadThatASilentWriterHolds) {
  install_signal_handlers();
  PosixFileSystem fs(throw_if_signalled);
  const std::string pipe = dir_ + "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  auto input = fs.open_for_reading(pipe);
  const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);  // never writes
  ASSERT_GE(writer, 0);
  const pthread_t reader = ::pthread_self();
  std::atomic<bool> returned = false;
  bool released = false;
  // Sent again until the read returns, since one sent before the read began only waits for
  // the next check. Should the read go on waiting, the writer's end is closed, so that the test
  // fails rather than hangs.
  std::thread sender([&] {
    const bool interrupted = wait_until([&] {
      ::pthread_kill(reader, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
      return wait_until([&] { return returned.load(); }, std::chrono::milliseconds(20));
    });
    if (!interrupted) released = ::close(writer) == 0;
  });
  int signal_number = 0;
  try {
    char byte = 0;
    input->read(&byte, 1);
  } catch (const Interrupted& interrupted) {
    signal_number = interrupted.signal_number;
  }
  returned = true;
  sender.join();
  if (!released) ::close(writer);
  EXPECT_FALSE(released) << "no SIGTERM ended the read within " << kStateDeadline.count() << " ms";
  EXPECT_EQ(signal_number, SIGTERM);
  try {
    throw_if_signalled();  // a signal the read failed to take must not reach later tests
  } catch (const Interrupted&) {
  }
}

// A regular file tells its length, anew when it has grown, and reads from any place; a pipe and
// a device, which read only in order, tell none.
TEST_F(PosixFileSystemTest, ARegularFileReadsFromAnyPlaceAndAPipeHasNoSize) {
  scratch_.write("packet.qwk", "0123456789");
  auto input = fs_.open_for_reading(dir_ + "packet.qwk");
  EXPECT_EQ(input->size(), 10u);
  char bytes[4];
  input->seek(7);
  EXPECT_EQ(std::string(bytes, input->read(bytes, 4)), "789");
  input->seek(2);
  EXPECT_EQ(std::string(bytes, input->read(bytes, 2)), "23");
  for (const std::uint64_t past : {std::uint64_t{10}, std::uint64_t{1} << 62, ~std::uint64_t{0}}) {
    input->seek(past);
    EXPECT_EQ(input->read(bytes, 4), 0u) << past;
  }
  scratch_.write("packet.qwk", "0123456789ab");
  EXPECT_EQ(input->size(), 12u);
  input->close();

  const std::string pipe = dir_ + "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  EXPECT_EQ(fs_.open_for_reading(pipe)->size(), std::nullopt);
  EXPECT_EQ(fs_.open_for_reading("/dev/zero")->size(), std::nullopt);
}

TEST_F(PosixFileSystemTest, APipeWhoseReaderLeftEndsWithAMessage) {
  const std::string pipe = dir_ + "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto out = fs_.open_for_writing(pipe);
  EXPECT_EQ(out->write("row\r\n", 5), 5u);
  ::close(reader);
  // Without a reader the system would stop the program by SIGPIPE, before the terminal is
  // restored; the write has to fail like any other instead, and leave no signal pending.
  EXPECT_EQ(fault_message_of([&] { out->write("row\r\n", 5); }), fault_text::kDeviceUnavailable);
  sigset_t pending;
  ASSERT_EQ(::sigpending(&pending), 0);
  EXPECT_FALSE(::sigismember(&pending, SIGPIPE));
}

TEST_F(PosixFileSystemTest, ASignalEndsAWriteThatAStalledReaderHolds) {
  install_signal_handlers();
  PosixFileSystem fs(throw_if_signalled);
  const std::string pipe = dir_ + "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // never reads
  ASSERT_GE(reader, 0);
  auto out = fs.open_for_writing(pipe);
  const std::string more_than_the_pipe_holds(1 << 20, 'x');
  const pthread_t writer = ::pthread_self();
  std::atomic<bool> returned = false;
  bool released = false;
  // A signal that comes before the write has begun to wait is only recorded: it is sent again
  // until the write returns. The signal is caught by the handlers installed above and only
  // interrupts the write, which is what the test is about; it does not end the thread.
  std::thread sender([&] {
    const bool interrupted = wait_until([&] {
      ::pthread_kill(writer, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
      return wait_until([&] { return returned.load(); }, std::chrono::milliseconds(20));
    });
    // Should the write go on waiting, the reader's end is closed, so the test fails, not hangs.
    if (!interrupted) released = ::close(reader) == 0;
  });
  int signal_number = 0;
  try {
    out->write(more_than_the_pipe_holds.data(), more_than_the_pipe_holds.size());
  } catch (const Interrupted& interrupted) {
    signal_number = interrupted.signal_number;
  } catch (const Fault&) {
  }
  returned = true;
  sender.join();
  if (!released) ::close(reader);
  EXPECT_FALSE(released) << "no SIGTERM ended the write within " << kStateDeadline.count() << " ms";
  EXPECT_EQ(signal_number, SIGTERM);
  try {
    throw_if_signalled();  // a signal the write failed to take must not reach later tests
  } catch (const Interrupted&) {
  }
}

TEST_F(PosixFileSystemTest, KindsAndIdentities) {
  const std::string file = dir_ + "file";
  {
    auto out = fs_.open_for_writing(file);
    out->close();
  }
  std::filesystem::create_symlink(file, dir_ + "link");
  EXPECT_EQ(fs_.kind(file), FileKind::kRegular);
  EXPECT_EQ(fs_.kind(dir_ + "link"), FileKind::kRegular);
  EXPECT_EQ(fs_.kind(dir_), FileKind::kDirectory);
  EXPECT_EQ(fs_.kind("/dev/null"), FileKind::kOther);
  EXPECT_EQ(fs_.kind(dir_ + "missing"), FileKind::kMissing);
  EXPECT_EQ(fs_.identity(file), fs_.identity(dir_ + "link"));
  EXPECT_NE(fs_.identity(file), fs_.identity(dir_));
  EXPECT_FALSE(fs_.identity(dir_ + "missing").has_value());
  EXPECT_EQ(fs_.open_for_reading(dir_ + "link")->identity(), *fs_.identity(file));
}

TEST_F(PosixFileSystemTest, ListsEntriesWithoutDotAndDotDot) {
  std::filesystem::create_directory(dir_ + "sub");
  {
    auto out = fs_.open_for_writing(dir_ + ".hidden");
    out->close();
  }
  std::vector<std::string> names = fs_.list_directory(dir_);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "sub"}));
  EXPECT_TRUE(fs_.list_directory(dir_ + "missing").empty());
}

TEST_F(PosixFileSystemTest, NativeNamesAreUtf8) {
  EXPECT_EQ(fs_.native_name("CONTROL.DAT"), "CONTROL.DAT");
  EXPECT_EQ(fs_.native_name("caf\x82"), "caf\xC3\xA9");
  EXPECT_EQ(fs_.native_name("\xC9\xFF"), "\xE2\x95\x94\xC2\xA0");
}

TEST_F(PosixFileSystemTest, WritingCutsOnlyWhenAsked) {
  const std::string file = dir_ + "file";
  {
    auto out = fs_.open_for_writing(file);
    EXPECT_EQ(out->write("0123456789", 10), 10u);
    out->close();
  }
  auto out = fs_.open_for_writing(file);
  EXPECT_EQ(std::filesystem::file_size(file), 10u);
  out->truncate_to(0);
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  out->close();
  auto device = fs_.open_for_writing("/dev/null");
  device->truncate_to(0);  // a device is left as it is
  device->close();
}

// One stream at a time holds a file's lock, within this process as between processes, and the
// close of another descriptor of the file drops nothing; a device takes no lock.
TEST_F(PosixFileSystemTest, OneStreamAtATimeHoldsAFilesLock) {
  const std::string file = dir_ + "compare.rpt";
  auto first = fs_.open_for_writing(file);
  auto second = fs_.open_for_writing(file);
  EXPECT_TRUE(first->try_lock());
  EXPECT_FALSE(second->try_lock());
  fs_.open_for_reading(file)->close();
  EXPECT_FALSE(second->try_lock());
  first->close();
  EXPECT_TRUE(second->try_lock());
  auto null_device = fs_.open_for_writing("/dev/null");
  auto null_again = fs_.open_for_writing("/dev/null");
  EXPECT_TRUE(null_device->try_lock());
  EXPECT_TRUE(null_again->try_lock());
}

// Standard error on a file is one of the program's own outputs, with that file's identity; on
// the null device it is none.
TEST_F(PosixFileSystemTest, StandardStreamsAreTheStandardDescriptorsButTheNullDevice) {
  const std::string file = dir_ + "notes.txt";
  const auto standard_streams_with_error_on = [&](const char* path) {
    const int saved = ::dup(2);
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ::dup2(fd, 2);
    std::vector<StandardStream> outputs = fs_.standard_streams();
    ::dup2(saved, 2);
    ::close(saved);
    ::close(fd);
    return outputs;
  };
  const auto standard_error_in = [](const std::vector<StandardStream>& outputs) {
    return std::find_if(outputs.begin(), outputs.end(), [](const StandardStream& output) {
      return output.name == "standard error";
    });
  };

  const std::vector<StandardStream> on_a_file = standard_streams_with_error_on(file.c_str());
  const std::vector<StandardStream> on_null = standard_streams_with_error_on("/dev/null");

  const auto found = standard_error_in(on_a_file);
  ASSERT_NE(found, on_a_file.end());
  EXPECT_EQ(found->identity, fs_.identity(file));
  EXPECT_EQ(standard_error_in(on_null), on_null.end());
}

TEST_F(PosixFileSystemTest, ACutKeepsTheFirstBytesAndWritingGoesOnFromThere) {
  const std::string file = dir_ + "file";
  auto out = fs_.open_for_writing(file);
  EXPECT_EQ(out->write("0123456789", 10), 10u);
  EXPECT_EQ(out->position(), 10u);
  out->truncate_to(4);
  EXPECT_EQ(out->position(), 4u);
  EXPECT_EQ(out->write("ab", 2), 2u);
  out->close();
  EXPECT_EQ(scratch_.read("file"), "0123ab");
}

TEST_F(PosixFileSystemTest, OnlyATerminalSaysItIsOne) {
  const int controller = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(controller, 0);
  ASSERT_EQ(::grantpt(controller), 0);
  ASSERT_EQ(::unlockpt(controller), 0);
  const std::string terminal = ::ptsname(controller);
  EXPECT_TRUE(fs_.open_for_writing(terminal)->is_terminal());
  EXPECT_FALSE(fs_.open_for_writing("/dev/null")->is_terminal());
  EXPECT_FALSE(fs_.open_for_writing(dir_ + "file")->is_terminal());
  ::close(controller);
}

// The kernel's protected-links rule, applied by the program itself: here it is root who
// follows, and other owners are made with lchown, which only root may do.
TEST_F(PosixFileSystemTest, ALinkInAStickyDirectoryIsForeignUnlessItsOwnerMayWriteThere) {
  if (::geteuid() != 0) {
    if (std::getenv("CI") != nullptr) FAIL() << "CI is set and the test cannot chown";
    GTEST_SKIP() << "only root can give links and directories to another user";
  }
  constexpr uid_t kNobody = 65534;
  const struct {
    const char* label;
    mode_t directory_mode;
    uid_t directory_owner;
    uid_t link_owner;
    bool foreign;
  } cases[] = {
      {"another user's link in a sticky, world-writable directory", 01777, 0, kNobody, true},
      {"our own link there", 01777, 0, 0, false},
      {"the directory owner's link", 01777, kNobody, kNobody, false},
      {"not sticky", 0777, 0, kNobody, false},
      {"not world-writable", 01775, 0, kNobody, false},
  };
  for (const auto& c : cases) {
    const ScratchDirectory scratch;
    const std::string shared = scratch.path().string() + "/shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(shared.c_str(), c.directory_mode), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.directory_owner, c.directory_owner), 0);
    scratch.write("victim", "kept");
    ASSERT_EQ(::symlink("../victim", (shared + "/planted").c_str()), 0);
    ASSERT_EQ(::lchown((shared + "/planted").c_str(), c.link_owner, c.link_owner), 0);
    ASSERT_EQ(::symlink(".", (shared + "/here").c_str()), 0);
    ASSERT_EQ(::lchown((shared + "/here").c_str(), c.link_owner, c.link_owner), 0);
    ASSERT_EQ(::symlink("shared/planted", (scratch.path() / "ours").c_str()), 0);

    EXPECT_EQ(fs_.follows_foreign_link(shared + "/planted"), c.foreign) << c.label;
    EXPECT_EQ(fs_.follows_foreign_link(scratch.path().string() + "/ours"), c.foreign) << c.label;
    EXPECT_EQ(fs_.follows_foreign_link(shared + "/here/planted"), c.foreign) << c.label;
    EXPECT_FALSE(fs_.follows_foreign_link(scratch.path().string() + "/victim")) << c.label;
    EXPECT_FALSE(fs_.follows_foreign_link(shared + "/missing")) << c.label;
  }
}

// A file that never ends (a device swapped in for a configuration after the check that it is a
// file) never blocks either, so no interruption tells of the signal: every read looks.
TEST_F(PosixFileSystemTest, ASignalEndsAReadingThatNeverEnds) {
  install_signal_handlers();
  PosixFileSystem fs(throw_if_signalled);
  auto zeros = fs.open_for_reading("/dev/zero");
  char buffer[4096];
  EXPECT_EQ(zeros->read(buffer, sizeof buffer), sizeof buffer);
  ::raise(SIGTERM);
  int signal_number = 0;
  try {
    zeros->read(buffer, sizeof buffer);
  } catch (const Interrupted& interrupted) {
    signal_number = interrupted.signal_number;
  }
  EXPECT_EQ(signal_number, SIGTERM);
}

TEST_F(PosixFileSystemTest, TheFullDeviceRefusesWrites) {
  auto out = fs_.open_for_writing("/dev/full");
  EXPECT_EQ(fault_message_of([&] { out->write("x", 1); }), fault_text::kDiskFull);
}

TEST_F(PosixFileSystemTest, DescriptorsAreNotInheritedAndBlockAgain) {
  const std::string file = dir_ + "file";
  auto out = fs_.open_for_writing(file);
  const FileIdentity wanted = *fs_.identity(file);
  int found = 0;
  for (int fd = 0; fd < 1024; ++fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) continue;
    if (FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)} != wanted) {
      continue;
    }
    ++found;
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    EXPECT_FALSE(::fcntl(fd, F_GETFL) & O_NONBLOCK);
  }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace zambro
