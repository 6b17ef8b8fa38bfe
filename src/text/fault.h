// A fault ends the run. It carries the text the operator sees ("Illegal function call") and the
// location of the operation that raised it, which the fault line shows as "SSSS:OOOO".
//
// Each source directory owns one segment, so a location tells at a glance which layer failed:
// text 1000h, screen 2000h, files 3000h, app 4000h, host 5000h. The offset numbers the raising
// operation inside its layer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zambro {

struct FaultLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

class Fault : public std::runtime_error {
 public:
  Fault(std::string_view message, FaultLocation location)
      : std::runtime_error(std::string(message)), location_(location) {}

  std::string_view message() const { return what(); }
  FaultLocation location() const { return location_; }

 private:
  FaultLocation location_;
};

// The message texts, exactly as the operator sees them.
namespace fault_text {
inline constexpr std::string_view kIllegalFunctionCall = "Illegal function call";
inline constexpr std::string_view kOverflow = "Overflow";
inline constexpr std::string_view kTypeMismatch = "Type mismatch";
inline constexpr std::string_view kOutOfMemory = "Out of memory";
inline constexpr std::string_view kInputPastEnd = "Input past end of file";
inline constexpr std::string_view kBadFileNameOrNumber = "Bad file name or number";
inline constexpr std::string_view kBadFileName = "Bad file name";
inline constexpr std::string_view kBadFileMode = "Bad file mode";
inline constexpr std::string_view kFileAlreadyOpen = "File already open";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kPathNotFound = "Path not found";
inline constexpr std::string_view kPathFileAccessError = "Path/File access error";
inline constexpr std::string_view kPermissionDenied = "Permission denied";
inline constexpr std::string_view kTooManyFiles = "Too many files";
inline constexpr std::string_view kDiskFull = "Disk full";
inline constexpr std::string_view kDeviceIoError = "Device I/O error";
inline constexpr std::string_view kDeviceUnavailable = "Device unavailable";
inline constexpr std::string_view kDeviceFault = "Device fault";
inline constexpr std::string_view kLineTooLong = "Line longer than 32767 bytes";
}  // namespace fault_text

namespace fault_segment {
inline constexpr std::uint16_t kText = 0x1000;
inline constexpr std::uint16_t kScreen = 0x2000;
inline constexpr std::uint16_t kFiles = 0x3000;
inline constexpr std::uint16_t kApp = 0x4000;
inline constexpr std::uint16_t kHost = 0x5000;
}  // namespace fault_segment

}  // namespace zambro
