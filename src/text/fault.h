// A fault ends the run. It carries the text the operator sees ("Illegal function call") and the
// location of the operation that raised it, which the fault line shows as "SSSS:OOOO".
//
// Each source directory owns one segment, so a location tells at a glance which layer failed:
// text 1000h, screen 2000h, files 3000h, app 4000h, host 5000h. The offset numbers the raising
// operation inside its layer. Each layer lists its locations in one fault_sites.h and checks
// there, while compiling, that no two of its operations share one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zambro {

struct FaultLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  friend constexpr bool operator==(const FaultLocation&, const FaultLocation&) = default;
};

class Fault : public std::runtime_error {
 public:
  Fault(std::string_view message, FaultLocation location)
      : std::runtime_error(std::string(message)), location_(location) {}

  std::string_view message() const { return what(); }
  FaultLocation location() const { return location_; }

  // The file the fault concerns, as the note on standard error names it; empty when it
  // concerns no file, or when the message names the file itself.
  const std::string& file() const { return file_; }
  // Names the file the fault concerns, unless a nearer layer named it first or the message
  // does.
  void concern(std::string_view file) {
    if (file_.empty() && !message_names_file_) file_ = file;
  }
  // For a message that says itself which file it concerns.
  Fault& naming_its_file() {
    message_names_file_ = true;
    return *this;
  }

 private:
  FaultLocation location_;
  std::string file_;
  bool message_names_file_ = false;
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
inline constexpr std::array kAll = {kText, kScreen, kFiles, kApp, kHost};
}  // namespace fault_segment

// True when no two of the values are equal. A fault line is only worth reading when its address
// leads to a single operation.
template <typename Value>
constexpr bool all_distinct(std::span<const Value> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    for (std::size_t j = i + 1; j < values.size(); ++j) {
      if (values[i] == values[j]) return false;
    }
  }
  return true;
}

constexpr bool all_distinct(std::span<const FaultLocation> locations) {
  return all_distinct<FaultLocation>(locations);
}

// True when every location lies in `segment`: a layer raises its faults in its own segment only.
constexpr bool all_in_segment(std::span<const FaultLocation> locations, std::uint16_t segment) {
  for (const FaultLocation& location : locations) {
    if (location.segment != segment) return false;
  }
  return true;
}

static_assert(all_distinct<std::uint16_t>(fault_segment::kAll), "two layers share a segment");

}  // namespace zambro
