#include "host/posix/file_system_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <limits>
#include <memory>
#include <utility>

#include "host/fault_sites.h"
#include "host/home_directory.h"
#include "host/host_file_system.h"
#include "host/posix/signal_pipes_posix.h"
#include "text/cp437.h"
#include "text/fault.h"

namespace zambro {
namespace {

using host_fault_site::kClose;
using host_fault_site::kOpenForReading;
using host_fault_site::kOpenForWriting;
using host_fault_site::kRead;
using host_fault_site::kSeek;
using host_fault_site::kTruncate;
using host_fault_site::kWrite;

// The system's reason for an errno value, or the site's own words when it has none.
std::string_view reason_for(int error_number, FaultLocation site) {
  const char* const reason = error_number != 0 ? std::strerror(error_number) : nullptr;
  if (reason != nullptr && *reason != '\0') return reason;
  return plain_words_in(host_fault_site::kPlainWords, site);
}

// The operator's message on the screen; the system's reason in the note on standard error.
[[noreturn]] void fail(std::string_view message, FaultLocation site, int error_number) {
  throw Fault(message, site).explain(reason_for(error_number, site));
}

// Repeats a system call that a signal interrupted before it did anything, unless the signal
// ends the run: a write that a stalled pipe holds must not outlast SIGTERM. Any other failure
// runs the check too, since the call may have raised the signal itself (SIGXFSZ for a write past
// the file size limit, with EFBIG): the run then ends by that signal rather than by a fault.
template <typename Call>
auto retrying(const RunEndCheck& run_end_check, Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0) return result;
    const int error_number = errno;
    if (run_end_check) run_end_check();
    errno = error_number;
    if (error_number != EINTR) return result;
  }
}

FileIdentity identity_of(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

std::string parent_directory(const std::string& native_path) {
  const std::size_t slash = native_path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native_path.substr(0, slash);
}

// An open descriptor, closed exactly once.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&&) = delete;

  int get() const { return fd_; }
  void close() {
    const int fd = fd_;
    fd_ = -1;
    // After a failed close the descriptor is gone all the same, so it is never repeated.
    if (::close(fd) != 0 && errno != EINTR) fail(io_fault_text(errno), kClose, errno);
  }

 private:
  int fd_;
};

// Opens without waiting for a pipe's partner or a device, then lets reads and writes wait
// normally again.
int open_without_waiting(const std::string& native_path, int flags, FaultLocation site,
                         FileSystem& fs, const RunEndCheck& run_end_check) {
  const int fd = retrying(run_end_check, [&] {
    return ::open(native_path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  });
  if (fd < 0) {
    const int error_number = errno;
    fail(open_fault_text(fs, error_number, native_path), site, error_number);
  }
  const int status_flags = ::fcntl(fd, F_GETFL);
  if (status_flags < 0 || ::fcntl(fd, F_SETFL, status_flags & ~O_NONBLOCK) < 0) {
    const int error_number = errno;
    ::close(fd);
    fail(io_fault_text(error_number), site, error_number);
  }
  return fd;
}

// Writes once without the SIGPIPE that a pipe whose reader has gone would raise: that signal
// would stop the program before it could restore the terminal or tell the operator why. The
// write fails with EPIPE instead, like any other failed write. Not repeated here on EINTR, so
// the signal mask is always put back.
ssize_t write_holding_sigpipe(int fd, const char* bytes, std::size_t size) {
  sigset_t sigpipe;
  ::sigemptyset(&sigpipe);
  ::sigaddset(&sigpipe, SIGPIPE);
  sigset_t previous_mask;
  ::pthread_sigmask(SIG_BLOCK, &sigpipe, &previous_mask);
  sigset_t pending;
  ::sigpending(&pending);
  const bool was_pending = ::sigismember(&pending, SIGPIPE) == 1;
  const ssize_t put = ::write(fd, bytes, size);
  const int error_number = errno;
  if (put < 0 && error_number == EPIPE && !was_pending) {
    // Takes back the signal this write raised; a signal sent from outside stays pending.
    const timespec no_wait{};
    ::sigtimedwait(&sigpipe, nullptr, &no_wait);
  }
  ::pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  errno = error_number;
  return put;
}

struct stat status_of(const Descriptor& descriptor, FaultLocation site) {
  struct stat status {};
  if (::fstat(descriptor.get(), &status) != 0) fail(io_fault_text(errno), site, errno);
  return status;
}

// Waits until the pipe on `fd` has bytes, or its writer has closed it, or a signal arrives: the
// signals' self-pipe is watched beside it, so that a signal that came just before the wait
// still ends it, however long the writer stays silent. A named pipe that no writer has opened
// yet waits for one, as `cat` does (on Linux, a pipe that never had a writer reports no
// hang-up). A wake that ends nothing (a stop, which the display takes later) is not watched for
// again in this wait, which any later signal still interrupts.
void wait_for_pipe(int fd, const RunEndCheck& run_end_check) {
  std::array<pollfd, 2> watched = {pollfd{fd, POLLIN, 0}, pollfd{signal_pipe_fd(), POLLIN, 0}};
  for (;;) {
    const int ready = ::poll(watched.data(), watched.size(), -1);
    if (ready < 0 && errno != EINTR) return;  // the read tells what is wrong
    if (run_end_check) run_end_check();
    if (ready <= 0) continue;
    if (watched[0].revents != 0) return;
    watched[1].fd = -1;
  }
}

class PosixInputStream : public InputStream {
 public:
  PosixInputStream(Descriptor descriptor, FileIdentity identity, bool is_pipe,
                   RunEndCheck run_end_check)
      : descriptor_(std::move(descriptor)),
        identity_(identity),
        is_pipe_(is_pipe),
        run_end_check_(std::move(run_end_check)) {}

  // The check runs before every read, not only after an interrupted one: a file that reads
  // without end (a device swapped in for it) must not outlast a signal either.
  std::size_t read(char* buffer, std::size_t size) override {
    if (run_end_check_) run_end_check_();
    if (is_pipe_) wait_for_pipe(descriptor_.get(), run_end_check_);
    const ssize_t got =
        retrying(run_end_check_, [&] { return ::read(descriptor_.get(), buffer, size); });
    if (got < 0) fail(io_fault_text(errno), kRead, errno);
    return static_cast<std::size_t>(got);
  }
  std::optional<std::uint64_t> size() override {
    struct stat status {};
    if (::fstat(descriptor_.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
  }
  void seek(std::uint64_t offset) override {
    // An offset beyond what the system's offsets or the file system's files reach (EINVAL) is
    // past any file's end, where reads end: the end itself reads the same.
    constexpr auto kFurthest = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    const auto place = static_cast<off_t>(std::min(offset, kFurthest));
    if (::lseek(descriptor_.get(), place, SEEK_SET) >= 0) return;
    if (errno != EINVAL || ::lseek(descriptor_.get(), 0, SEEK_END) < 0) {
      fail(io_fault_text(errno), kSeek, errno);
    }
  }
  FileIdentity identity() const override { return identity_; }
  void close() override { descriptor_.close(); }

 private:
  Descriptor descriptor_;
  FileIdentity identity_;
  bool is_pipe_;
  RunEndCheck run_end_check_;
};

class PosixOutputStream : public OutputStream {
 public:
  PosixOutputStream(Descriptor descriptor, const struct stat& status, RunEndCheck run_end_check)
      : descriptor_(std::move(descriptor)),
        identity_(identity_of(status)),
        is_regular_(S_ISREG(status.st_mode)),
        is_terminal_(S_ISCHR(status.st_mode) && ::isatty(descriptor_.get()) == 1),
        run_end_check_(std::move(run_end_check)) {}

  std::size_t write(const char* bytes, std::size_t size) override {
    std::size_t written = 0;
    while (written < size) {
      const ssize_t put = write_once(bytes + written, size - written);
      if (put < 0) fail(io_fault_text(errno), kWrite, errno);
      if (put == 0) break;
      written += static_cast<std::size_t>(put);
      position_ += static_cast<std::uint64_t>(put);
      // A signal that cut the write short shows only here, as a partial count.
      if (written < size && run_end_check_) run_end_check_();
    }
    return written;
  }
  void truncate_to(std::uint64_t size) override {
    if (!is_regular_) return;
    const auto length = static_cast<off_t>(size);
    if (retrying(run_end_check_, [&] { return ::ftruncate(descriptor_.get(), length); }) != 0 ||
        ::lseek(descriptor_.get(), length, SEEK_SET) < 0) {
      fail(io_fault_text(errno), kTruncate, errno);
    }
    position_ = size;
  }
  std::uint64_t position() const override { return position_; }
  bool is_terminal() const override { return is_terminal_; }
  FileIdentity identity() const override { return identity_; }
  bool try_lock() override {
    if (!is_regular_) return true;
    struct flock whole_file {};
    whole_file.l_type = F_WRLCK;
    whole_file.l_whence = SEEK_SET;
    if (retrying(run_end_check_,
                 [&] { return ::fcntl(descriptor_.get(), kLockCommand, &whole_file); }) == 0) {
      return true;
    }
    // Any other failure means a file system without such locks, as some network ones are: the
    // file is written unlocked, as it always was, rather than not at all.
    return errno != EAGAIN && errno != EACCES;
  }
  void close() override { descriptor_.close(); }

 private:
  // A lock of the open file description, where the system has them: it belongs to this stream
  // alone, so no other descriptor's close can drop it (as it would a process's record lock),
  // and a second stream of this process conflicts with it as another process does. A record
  // lock still, unlike flock(2): it works over NFS, and conflicts with the record locks of
  // other programs (wine's share of Windows' byte-range locks among them).
#ifdef F_OFD_SETLK
  static constexpr int kLockCommand = F_OFD_SETLK;
#else
  static constexpr int kLockCommand = F_SETLK;
#endif

  // Only a pipe or a socket can raise SIGPIPE; a file is written without the extra calls.
  ssize_t write_once(const char* bytes, std::size_t size) {
    return retrying(run_end_check_, [&] {
      return is_regular_ ? ::write(descriptor_.get(), bytes, size)
                         : write_holding_sigpipe(descriptor_.get(), bytes, size);
    });
  }

  Descriptor descriptor_;
  FileIdentity identity_;
  bool is_regular_;
  bool is_terminal_;
  RunEndCheck run_end_check_;
  std::uint64_t position_ = 0;
};

// The components of a path, without empty ones and ".".
std::deque<std::string> components_of(const std::string& path) {
  std::deque<std::string> components;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string component = path.substr(start, slash - start);
    if (!component.empty() && component != ".") components.push_back(std::move(component));
    start = slash + 1;
  }
  return components;
}

// The rule of the kernel's protected symbolic links, for a link with `link` status in a
// directory with `directory` status.
bool is_foreign_link(const struct stat& link, const struct stat& directory) {
  const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != ::geteuid() && link.st_uid != directory.st_uid;
}

// As on Linux: a chain of links longer than this leads nowhere.
constexpr int kMaxLinks = 40;

}  // namespace

PosixFileSystem::PosixFileSystem(RunEndCheck run_end_check)
    : run_end_check_(std::move(run_end_check)) {}

FileKind PosixFileSystem::kind(const std::string& native_path) {
  struct stat status {};
  if (::stat(native_path.c_str(), &status) != 0) return FileKind::kMissing;
  if (S_ISREG(status.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(status.st_mode)) return FileKind::kDirectory;
  if (S_ISFIFO(status.st_mode)) return FileKind::kPipe;
  return FileKind::kOther;
}

std::optional<FileIdentity> PosixFileSystem::identity(const std::string& native_path) {
  struct stat status {};
  if (::stat(native_path.c_str(), &status) != 0) return std::nullopt;
  return identity_of(status);
}

std::vector<std::string> PosixFileSystem::list_directory(const std::string& native_path) {
  std::vector<std::string> names;
  // Closed however the listing ends: a name that finds no memory must not leak the directory.
  const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(native_path.c_str()), ::closedir);
  if (!directory) return names;
  while (const dirent* entry = ::readdir(directory.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return names;
}

std::string PosixFileSystem::native_name(std::string_view cp437_bytes) {
  return cp437::name_to_utf8(cp437_bytes);
}

std::optional<std::string> PosixFileSystem::home_directory(const std::string& user_name) {
  return home_directory_of(user_name);
}

std::string PosixFileSystem::current_directory() {
  std::string path(static_cast<std::size_t>(PATH_MAX), '\0');
  if (::getcwd(path.data(), path.size()) == nullptr) return {};
  path.resize(std::char_traits<char>::length(path.c_str()));
  return path;
}

std::vector<StandardStream> PosixFileSystem::standard_streams() {
  struct StandardDescriptor {
    int fd;
    std::string_view name;
  };
  static constexpr std::array kOwn = {StandardDescriptor{0, "standard input"},
                                      StandardDescriptor{1, "standard output"},
                                      StandardDescriptor{2, "standard error"}};
  struct stat null_device {};
  const bool null_device_known =
      ::stat("/dev/null", &null_device) == 0 && S_ISCHR(null_device.st_mode);
  std::vector<StandardStream> outputs;
  for (const StandardDescriptor& own : kOwn) {
    struct stat status {};
    if (::fstat(own.fd, &status) != 0) continue;
    if (null_device_known && S_ISCHR(status.st_mode) && status.st_rdev == null_device.st_rdev) {
      continue;
    }
    outputs.push_back({own.name, identity_of(status), own.fd == 0});
  }
  return outputs;
}

std::unique_ptr<InputStream> PosixFileSystem::open_for_reading(const std::string& native_path) {
  Descriptor descriptor(
      open_without_waiting(native_path, O_RDONLY, kOpenForReading, *this, run_end_check_));
  const struct stat status = status_of(descriptor, kOpenForReading);
  if (S_ISDIR(status.st_mode)) fail(io_fault_text(EISDIR), kOpenForReading, EISDIR);
  return std::make_unique<PosixInputStream>(std::move(descriptor), identity_of(status),
                                            S_ISFIFO(status.st_mode), run_end_check_);
}

std::unique_ptr<OutputStream> PosixFileSystem::open_for_writing(const std::string& native_path) {
  Descriptor descriptor(open_without_waiting(native_path, O_WRONLY | O_CREAT, kOpenForWriting,
                                             *this, run_end_check_));
  const struct stat status = status_of(descriptor, kOpenForWriting);
  return std::make_unique<PosixOutputStream>(std::move(descriptor), status, run_end_check_);
}

bool PosixFileSystem::follows_foreign_link(const std::string& native_path) {
  // Walks the path a component at a time as the kernel does, putting each link's target in its
  // place, and judges every link on the way by the directory that holds it.
  std::string directory = native_path.starts_with('/') ? "" : ".";
  std::deque<std::string> left = components_of(native_path);
  int links = 0;
  while (!left.empty()) {
    const std::string name = std::move(left.front());
    left.pop_front();
    std::string entry = directory;
    entry.append("/").append(name);
    struct stat status {};
    if (::lstat(entry.c_str(), &status) != 0) return false;
    if (!S_ISLNK(status.st_mode)) {
      directory = entry;
      continue;
    }
    struct stat holder {};
    if (::stat(directory.empty() ? "/" : directory.c_str(), &holder) != 0) return false;
    if (is_foreign_link(status, holder)) return true;
    if (++links > kMaxLinks) return false;
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t length = ::readlink(entry.c_str(), target.data(), target.size());
    if (length < 0) return false;
    target.resize(static_cast<std::size_t>(length));
    if (target.starts_with('/')) directory.clear();
    std::deque<std::string> target_components = components_of(target);
    left.insert(left.begin(), target_components.begin(), target_components.end());
  }
  return false;
}

std::string_view open_fault_text(FileSystem& fs, int error_number, const std::string& native_path) {
  if (error_number == ENOENT) {
    return fs.kind(parent_directory(native_path)) == FileKind::kDirectory
               ? fault_text::kFileNotFound
               : fault_text::kPathNotFound;
  }
  return io_fault_text(error_number);
}

std::string_view io_fault_text(int error_number) {
  switch (error_number) {
    case ENOENT:
      return fault_text::kFileNotFound;
    case ENOTDIR:
      return fault_text::kPathNotFound;
    case ENAMETOOLONG:
      return fault_text::kBadFileName;
    case EACCES:
    case EPERM:
    case EISDIR:
      return fault_text::kPathFileAccessError;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ETXTBSY:
    case EROFS:
      return fault_text::kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file size limit, with SIGXFSZ ignored
      return fault_text::kDiskFull;
    case ENXIO:
    case ENODEV:
    case EPIPE:  // the reader of a pipe has gone
      return fault_text::kDeviceUnavailable;
    case EMFILE:
    case ENFILE:
      return fault_text::kTooManyFiles;
    default:
      return fault_text::kDeviceIoError;
  }
}

}  // namespace zambro

namespace zambro {

std::unique_ptr<FileSystem> make_host_file_system(RunEndCheck run_end_check) {
  return std::make_unique<PosixFileSystem>(std::move(run_end_check));
}

}  // namespace zambro
