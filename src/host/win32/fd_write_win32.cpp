// Writes go to the system handle behind the C runtime's descriptor, with WriteFile: the
// runtime's text mode would turn each LF into CR LF, and the bytes must reach a pipe or a file
// exactly as on any other host.
#include "host/fd_write.h"

#include <io.h>
#include <windows.h>

#include <cerrno>

namespace zambro {
namespace {

HANDLE handle_of(int fd) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// The errno value that a failed WriteFile stands for, as StandardOutput reports it.
int errno_for(DWORD error) {
  switch (error) {
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
      return EPIPE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_INVALID_HANDLE:
    case ERROR_ACCESS_DENIED:
      return EBADF;
    default:
      return EIO;
  }
}

// Writes what one call takes; 0 with the errno value set when the call failed.
DWORD write_once(HANDLE handle, std::string_view bytes, int& error_number) {
  constexpr std::size_t kMostAtOnce = 1 << 20;
  DWORD written = 0;
  const auto size = static_cast<DWORD>(bytes.size() < kMostAtOnce ? bytes.size() : kMostAtOnce);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
    error_number = EBADF;
    return 0;
  }
  if (::WriteFile(handle, bytes.data(), size, &written, nullptr) == 0) {
    error_number = errno_for(::GetLastError());
    return 0;
  }
  return written;
}

}  // namespace

int write_all_or_errno(int fd, std::string_view bytes, const RunEndCheck& run_end_check) {
  const HANDLE handle = handle_of(fd);
  while (!bytes.empty()) {
    int error_number = 0;
    const DWORD written = write_once(handle, bytes, error_number);
    if (run_end_check) run_end_check();
    if (error_number != 0) return error_number;
    bytes.remove_prefix(written);
  }
  return 0;
}

void write_all(int fd, std::string_view bytes, const RunEndCheck& run_end_check) {
  write_all_or_errno(fd, bytes, run_end_check);
}

// A console takes its writes at once, and an anonymous pipe has no non-blocking mode to bound a
// write by: the last bytes go out whole, as a console's display writes them.
void write_within(int fd, std::string_view bytes, std::chrono::milliseconds) {
  write_all_or_errno(fd, bytes);
}

std::size_t write_some(int fd, std::string_view bytes, const RunEndCheck& run_end_check) {
  int error_number = 0;
  const DWORD written = write_once(handle_of(fd), bytes, error_number);
  if (run_end_check) run_end_check();
  return error_number != 0 ? bytes.size() : written;
}

}  // namespace zambro
