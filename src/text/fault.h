// A fault ends the run. It carries the text the operator sees ("Illegal function call") and the
// location of the operation that raised it, which the fault line shows as "SSSS:OOOO".
//
// Each source directory owns one segment, so a location tells at a glance which layer failed:
// text 1000h, screen 2000h, files 3000h, app 4000h, host 5000h. The offset numbers the raising
// operation inside its layer. Each layer lists its locations in one fault_sites.h and checks
// there, while compiling, that no two of its operations share one, and that each has its plain
// words for the note on standard error.
//
// Besides its message and location a fault may carry the file it concerns, the line being read
// and an explanation in plain words, which the note on standard error shows; the screen shows
// the message and location only.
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

  // The file the fault concerns, as opened; empty when it concerns no file.
  const std::string& file() const { return file_; }
  // The member of that file that was being read when the file is an archive (a packet's
  // CONTROL.DAT), as the archive spells it; empty when the file's own bytes were read.
  const std::string& member() const { return member_; }
  // The line of that file being read when the fault arose, from 1; 0 when there is none.
  long line() const { return line_; }
  // Why, in plain words: the system's reason ("Permission denied") when the host gave one,
  // otherwise what the program found ("the file ends where a conference name is due"); empty
  // until a layer says. Code page 437 like the message, since it may quote a typed name.
  const std::string& explanation() const { return explanation_; }
  // True when the explanation says all that the message says, and names the files it speaks of
  // itself: the note is then the explanation alone, so that no file is named twice over.
  bool explanation_is_whole() const { return whole_explanation_; }

  // Each of these keeps what a nearer layer said first: the layer that raised the fault knows
  // the most exact file, line and reason, the callers it passes add what it could not know.
  void concern(std::string_view file) {
    if (file_.empty()) file_ = file;
  }
  // The same for a file whose member `member` was being read ("" for the file's own bytes).
  void concern(std::string_view file, std::string_view member) {
    if (!file_.empty()) return;
    file_ = file;
    member_ = member;
  }
  // A fault of the file as a whole, not of the line being read (an archive whose directory or
  // checksum is unsound): no line is added to it afterwards.
  void concern_whole(std::string_view file) {
    if (!file_.empty()) return;
    file_ = file;
    whole_file_ = true;
  }
  // REQUIRES: line >= 1
  void at_line(long line) {
    if (line_ == 0 && !whole_file_) line_ = line;
  }
  Fault& explain(std::string_view words) {
    if (explanation_.empty()) explanation_ = words;
    return *this;
  }
  // Explains the fault in words that stand for the whole note (explanation_is_whole).
  Fault& explain_whole(std::string_view words) {
    if (explanation_.empty()) whole_explanation_ = true;
    return explain(words);
  }

 private:
  FaultLocation location_;
  std::string file_;
  std::string member_;
  long line_ = 0;
  bool whole_file_ = false;
  std::string explanation_;
  bool whole_explanation_ = false;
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

// The plain words a layer's registry keeps for one of its sites: what went wrong there, said for
// the operator when the raising code could say nothing more exact.
struct SitePlainWords {
  FaultLocation location;
  std::string_view words;
};

// The words kept for `location`, or "" when the table has none.
constexpr std::string_view plain_words_in(std::span<const SitePlainWords> table,
                                          FaultLocation location) {
  for (const SitePlainWords& entry : table) {
    if (entry.location == location) return entry.words;
  }
  return {};
}

// True when every site has words of its own in the table, so that no fault goes without them.
constexpr bool every_site_has_words(std::span<const FaultLocation> sites,
                                    std::span<const SitePlainWords> table) {
  for (const FaultLocation& site : sites) {
    if (plain_words_in(table, site).empty()) return false;
  }
  return true;
}

static_assert(all_distinct<std::uint16_t>(fault_segment::kAll), "two layers share a segment");

}  // namespace zambro
