#include "host/win32/file_system_win32.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "host/fault_sites.h"
#include "host/home_directory.h"
#include "host/host_file_system.h"
#include "host/win32/wide_text_win32.h"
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

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What a Win32 error means to the operator, and the errno value whose words explain it.
struct Refusal {
  std::string_view message;
  int error_number;
};

Refusal refusal_for(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return {fault_text::kFileNotFound, ENOENT};
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return {fault_text::kPathNotFound, ENOENT};
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return {fault_text::kBadFileName, ENAMETOOLONG};
    case ERROR_ACCESS_DENIED:
      return {fault_text::kPathFileAccessError, EACCES};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return {fault_text::kPermissionDenied, EACCES};
    case ERROR_WRITE_PROTECT:
      return {fault_text::kPermissionDenied, EROFS};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {fault_text::kDiskFull, ENOSPC};
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return {fault_text::kDeviceUnavailable, EPIPE};
    case ERROR_PIPE_BUSY:
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
      return {fault_text::kDeviceUnavailable, ENXIO};
    case ERROR_TOO_MANY_OPEN_FILES:
      return {fault_text::kTooManyFiles, EMFILE};
    default:
      return {fault_text::kDeviceIoError, EIO};
  }
}

[[noreturn]] void fail(Refusal refusal, FaultLocation site) {
  const char* const reason = std::strerror(refusal.error_number);
  throw Fault(refusal.message, site)
      .explain(reason != nullptr && *reason != '\0'
                   ? std::string_view(reason)
                   : plain_words_in(host_fault_site::kPlainWords, site));
}

[[noreturn]] void fail_last_error(FaultLocation site) {
  fail(refusal_for(::GetLastError()), site);
}

std::string parent_directory(const std::string& native_path) {
  const std::size_t slash = native_path.find_last_of("/\\");
  if (slash == std::string::npos) {
    // "C:NAME" lies in drive C's current directory.
    return native_path.size() >= 2 && native_path[1] == ':' ? native_path.substr(0, 2) : ".";
  }
  return native_path.substr(0, slash + 1);
}

// A handle, closed exactly once.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (valid()) ::CloseHandle(handle_);
  }
  Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle& operator=(Handle&&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  void close() {
    const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    if (::CloseHandle(handle) == 0) fail_last_error(kClose);
  }

 private:
  HANDLE handle_;
};

// Opens a name for its attributes and identity only; a directory too, and through links.
Handle open_for_query(const std::string& native_path) {
  return Handle(::CreateFileW(to_wide(native_path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

std::optional<FileIdentity> identity_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileInformationByHandle(handle, &information) == 0) return std::nullopt;
  const std::uint64_t index =
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return FileIdentity{information.dwVolumeSerialNumber, index};
}

// The identity a stream reports: a device or a pipe without one gets its handle's value,
// which no file on a volume shares while it is open.
FileIdentity stream_identity(HANDLE handle) {
  if (std::optional<FileIdentity> identity = identity_of(handle)) return *identity;
  return {0, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle))};
}

bool is_directory(const std::string& native_path) {
  const DWORD attributes = ::GetFileAttributesW(to_wide(native_path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens with CreateFileW and turns a refusal into the operator's message.
Handle open_file(Win32FileSystem& fs, const std::string& native_path, DWORD access,
                 DWORD disposition, FaultLocation site) {
  Handle handle(::CreateFileW(to_wide(native_path).c_str(), access, kShareAll, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (handle.valid()) return handle;
  const DWORD error = ::GetLastError();
  // A directory is refused as any other host refuses it, as being one.
  if (is_directory(native_path)) fail({fault_text::kPathFileAccessError, EISDIR}, site);
  if (error == ERROR_FILE_NOT_FOUND &&
      fs.kind(parent_directory(native_path)) != FileKind::kDirectory) {
    fail({fault_text::kPathNotFound, ENOENT}, site);
  }
  fail(refusal_for(error), site);
}

class Win32InputStream : public InputStream {
 public:
  Win32InputStream(Handle handle, RunEndCheck run_end_check)
      : handle_(std::move(handle)),
        identity_(stream_identity(handle_.get())),
        run_end_check_(std::move(run_end_check)) {}

  std::size_t read(char* buffer, std::size_t size) override {
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
    const bool ok = ::ReadFile(handle_.get(), buffer, wanted, &got, nullptr) != 0;
    if (run_end_check_) run_end_check_();
    if (ok) return got;
    // The writer of a pipe has gone: that is the pipe's end.
    if (::GetLastError() == ERROR_BROKEN_PIPE) return 0;
    fail_last_error(kRead);
  }
  std::optional<std::uint64_t> size() override {
    LARGE_INTEGER length{};
    if (::GetFileType(handle_.get()) != FILE_TYPE_DISK ||
        ::GetFileSizeEx(handle_.get(), &length) == 0 || length.QuadPart < 0) {
      return std::nullopt;
    }
    return static_cast<std::uint64_t>(length.QuadPart);
  }
  void seek(std::uint64_t offset) override {
    // An offset beyond what the system's offsets or the volume's files reach is past any file's
    // end, where reads end: the end itself reads the same.
    constexpr auto kFurthest = static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max());
    LARGE_INTEGER place{};
    place.QuadPart = static_cast<LONGLONG>(std::min(offset, kFurthest));
    if (::SetFilePointerEx(handle_.get(), place, nullptr, FILE_BEGIN) != 0) return;
    const LARGE_INTEGER end{};
    if (::GetLastError() != ERROR_INVALID_PARAMETER ||
        ::SetFilePointerEx(handle_.get(), end, nullptr, FILE_END) == 0) {
      fail_last_error(kSeek);
    }
  }
  FileIdentity identity() const override { return identity_; }
  void close() override { handle_.close(); }

 private:
  Handle handle_;
  FileIdentity identity_;
  RunEndCheck run_end_check_;
};

// Where a writer's lock stands: one byte far beyond any report. Windows' byte-range locks bind
// every program, so a lock on the report's own bytes would keep others from reading it while
// it is written; a byte that no file reaches excludes only the writers that ask for it.
OVERLAPPED lock_place() {
  OVERLAPPED place{};
  place.Offset = 0xFFFFFFFE;
  place.OffsetHigh = 0x7FFFFFFF;
  return place;
}

class Win32OutputStream : public OutputStream {
 public:
  Win32OutputStream(Handle handle, RunEndCheck run_end_check)
      : handle_(std::move(handle)),
        identity_(stream_identity(handle_.get())),
        type_(::GetFileType(handle_.get())),
        run_end_check_(std::move(run_end_check)) {
    DWORD mode = 0;
    is_terminal_ = type_ == FILE_TYPE_CHAR && ::GetConsoleMode(handle_.get(), &mode) != 0;
  }
  ~Win32OutputStream() override { unlock(); }
  Win32OutputStream(const Win32OutputStream&) = delete;
  Win32OutputStream& operator=(const Win32OutputStream&) = delete;

  std::size_t write(const char* bytes, std::size_t size) override {
    std::size_t written = 0;
    while (written < size) {
      DWORD put = 0;
      const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - written, 1U << 30));
      const bool ok = ::WriteFile(handle_.get(), bytes + written, chunk, &put, nullptr) != 0;
      if (!ok) {
        const DWORD error = ::GetLastError();
        if (run_end_check_) run_end_check_();
        fail(refusal_for(error), kWrite);
      }
      if (put == 0) break;
      written += put;
      position_ += put;
      if (run_end_check_) run_end_check_();
    }
    return written;
  }
  void truncate_to(std::uint64_t size) override {
    if (type_ != FILE_TYPE_DISK) return;
    LARGE_INTEGER length{};
    length.QuadPart = static_cast<LONGLONG>(size);
    if (::SetFilePointerEx(handle_.get(), length, nullptr, FILE_BEGIN) == 0 ||
        ::SetEndOfFile(handle_.get()) == 0) {
      fail_last_error(kTruncate);
    }
    position_ = size;
  }
  std::uint64_t position() const override { return position_; }
  bool is_terminal() const override { return is_terminal_; }
  FileIdentity identity() const override { return identity_; }
  bool try_lock() override {
    if (type_ != FILE_TYPE_DISK || locked_) return true;
    OVERLAPPED place = lock_place();
    if (::LockFileEx(handle_.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &place) != 0) {
      locked_ = true;
      return true;
    }
    // Any other refusal means a file system without locks: the file is written unlocked, as it
    // always was, rather than not at all.
    const DWORD error = ::GetLastError();
    return error != ERROR_LOCK_VIOLATION && error != ERROR_SHARING_VIOLATION;
  }
  void close() override {
    unlock();
    handle_.close();
  }

 private:
  // Released at once rather than whenever the system gets round to it after the handle closes,
  // so that a run that follows straight after finds the file free.
  void unlock() {
    if (!locked_) return;
    locked_ = false;
    OVERLAPPED place = lock_place();
    ::UnlockFileEx(handle_.get(), 0, 1, 0, &place);
  }

  Handle handle_;
  FileIdentity identity_;
  DWORD type_;
  bool is_terminal_ = false;
  bool locked_ = false;
  RunEndCheck run_end_check_;
  std::uint64_t position_ = 0;
};

}  // namespace

Win32FileSystem::Win32FileSystem(RunEndCheck run_end_check)
    : run_end_check_(std::move(run_end_check)) {}

FileKind Win32FileSystem::kind(const std::string& native_path) {
  const Handle handle = open_for_query(native_path);
  if (!handle.valid()) {
    // A file that the system will not open even for its attributes is still there; a device
    // name that leads nowhere (CON without a console) has attributes too, but is missing.
    const DWORD error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) return FileKind::kMissing;
    const DWORD attributes = ::GetFileAttributesW(to_wide(native_path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::kDirectory : FileKind::kRegular;
  }
  if (::GetFileType(handle.get()) != FILE_TYPE_DISK) return FileKind::kOther;
  BY_HANDLE_FILE_INFORMATION information{};
  if (::GetFileInformationByHandle(handle.get(), &information) == 0) return FileKind::kOther;
  return (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::kDirectory
                                                                        : FileKind::kRegular;
}

std::optional<FileIdentity> Win32FileSystem::identity(const std::string& native_path) {
  const Handle handle = open_for_query(native_path);
  if (!handle.valid()) return std::nullopt;
  return identity_of(handle.get());
}

std::vector<std::string> Win32FileSystem::list_directory(const std::string& native_path) {
  std::vector<std::string> names;
  std::string pattern = native_path;
  if (!pattern.empty() && pattern.back() != '/' && pattern.back() != '\\' &&
      pattern.back() != ':') {
    pattern += '/';
  }
  pattern += '*';
  WIN32_FIND_DATAW entry{};
  const HANDLE search = ::FindFirstFileW(to_wide(pattern).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  // Closed however the listing ends: a name that finds no memory must not leak the search.
  const std::unique_ptr<void, decltype(&::FindClose)> closed(search, ::FindClose);
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(to_utf8(name));
  } while (::FindNextFileW(search, &entry) != 0);
  return names;
}

bool Win32FileSystem::follows_foreign_link(const std::string&) {
  return false;
}

std::string Win32FileSystem::native_name(std::string_view cp437_bytes) {
  return cp437::name_to_utf8(cp437_bytes);
}

std::optional<std::string> Win32FileSystem::home_directory(const std::string& user_name) {
  return home_directory_of(user_name);
}

std::string Win32FileSystem::current_directory() {
  const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return {};
  std::wstring path(length, L'\0');
  const DWORD written = ::GetCurrentDirectoryW(length, path.data());
  if (written == 0 || written >= length) return {};
  path.resize(written);
  std::string native = to_utf8(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

std::vector<StandardStream> Win32FileSystem::standard_streams() {
  struct StandardHandle {
    DWORD which;
    std::string_view name;
  };
  static constexpr std::array kOwn = {StandardHandle{STD_INPUT_HANDLE, "standard input"},
                                      StandardHandle{STD_OUTPUT_HANDLE, "standard output"},
                                      StandardHandle{STD_ERROR_HANDLE, "standard error"}};
  std::vector<StandardStream> outputs;
  for (const StandardHandle& own : kOwn) {
    const HANDLE handle = ::GetStdHandle(own.which);
    // Only a file on a disk has a name that leads to it again: the console, NUL and an
    // anonymous pipe have none.
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) continue;
    if (::GetFileType(handle) != FILE_TYPE_DISK) continue;
    if (const std::optional<FileIdentity> identity = identity_of(handle)) {
      outputs.push_back({own.name, *identity, own.which == STD_INPUT_HANDLE});
    }
  }
  return outputs;
}

std::unique_ptr<InputStream> Win32FileSystem::open_for_reading(const std::string& native_path) {
  Handle handle = open_file(*this, native_path, GENERIC_READ, OPEN_EXISTING, kOpenForReading);
  return std::make_unique<Win32InputStream>(std::move(handle), run_end_check_);
}

std::unique_ptr<OutputStream> Win32FileSystem::open_for_writing(const std::string& native_path) {
  Handle handle = open_file(*this, native_path, GENERIC_WRITE, OPEN_ALWAYS, kOpenForWriting);
  return std::make_unique<Win32OutputStream>(std::move(handle), run_end_check_);
}

std::unique_ptr<FileSystem> make_host_file_system(RunEndCheck run_end_check) {
  return std::make_unique<Win32FileSystem>(std::move(run_end_check));
}

}  // namespace zambro
