// Whatever is written and however the medium fails, the file a writing channel leaves behind is
// either its old contents or a prefix of what was written, cut just after a CR LF (or empty):
// never a part of a line. The same items written where nothing fails give the full text F; with
// room for C bytes the file is F when it fits, otherwise F up to its last CR LF within the first C
// bytes, and the fault is "Disk full". A file whose writes fault from the start keeps its old
// contents; a fault at the close comes after every byte went out.
//
// The input chooses the old contents' length, the medium's room (none, or up to about 200 KiB, so
// that a cut falls in the first or a later write-out of 64 KiB), the fault, then the items: text
// from the input, long runs of one byte, line ends and tabs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/channels.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "testing/memory_file_system.h"
#include "text/fault.h"

namespace {

using namespace zambro;

constexpr int kChannel = 3;
constexpr char kName[] = "compare.rpt";
constexpr std::string_view kLineEnd = "\r\n";

enum class Failure { kNone, kRoom, kWriteFault, kCloseFault };

// Writes the items the input describes; hands back the fault that ended the writing, if any.
std::optional<Fault> write_items(Channels& channels, FuzzInput items) {
  try {
    while (!items.empty()) {
      const std::uint8_t step = items.byte();
      switch (step % 4) {
        case 0:
          channels.write_item(kChannel, items.take(std::size_t{step} / 4));
          break;
        case 1:
          channels.end_line(kChannel);
          break;
        case 2:
          channels.tab_to_column(kChannel, items.any_int());
          break;
        default:
          channels.write_item(
              kChannel, std::string(std::size_t{step} * 512, static_cast<char>(items.byte())));
          break;
      }
    }
    channels.close(kChannel);
  } catch (const Fault& fault) {
    return fault;
  }
  return std::nullopt;
}

// What the file holds when the items go out on a medium that never fails.
std::string full_text(std::string_view items) {
  MemoryFileSystem fs;
  fs.add_file(kName, "");
  {
    Channels channels(fs);
    channels.open_for_writing(kName, kChannel);
    const std::optional<Fault> fault = write_items(
        channels, FuzzInput(reinterpret_cast<const std::uint8_t*>(items.data()), items.size()));
    FUZZ_CHECK(!fault);
  }
  return *fs.contents(kName);
}

// F up to just after its last CR LF within the first `room` bytes.
std::string whole_lines_within(const std::string& full, std::size_t room) {
  const std::string_view reached = std::string_view(full).substr(0, room);
  const std::size_t line_end = reached.rfind(kLineEnd);
  return line_end == std::string_view::npos ? "" : full.substr(0, line_end + kLineEnd.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::string old(static_cast<std::size_t>(input.byte()), 'o');
  const auto failure = static_cast<Failure>(input.byte() % 4);
  const auto room = static_cast<std::size_t>(input.in_range(0, 65535)) * 3;
  const std::string_view items = input.rest();
  const std::string full = full_text(items);

  MemoryFileSystem fs;
  fs.add_file(kName, old);
  if (failure == Failure::kRoom) fs.set_capacity(kName, room);
  if (failure == Failure::kWriteFault) fs.fail_write(kName, fault_text::kDeviceIoError);
  if (failure == Failure::kCloseFault) fs.fail_close(kName, fault_text::kDeviceFault);
  std::optional<Fault> fault;
  {
    Channels channels(fs);
    channels.open_for_writing(kName, kChannel);
    fault = write_items(
        channels, FuzzInput(reinterpret_cast<const std::uint8_t*>(items.data()), items.size()));
  }
  const std::string file = *fs.contents(kName);
  FUZZ_CHECK(fs.open_streams() == 0);
  switch (failure) {
    case Failure::kNone:
      FUZZ_CHECK(!fault && file == full);
      break;
    case Failure::kRoom:
      if (full.size() <= room) {
        FUZZ_CHECK(!fault && file == full);
      } else {
        FUZZ_CHECK(fault && fault->message() == fault_text::kDiskFull);
        FUZZ_CHECK(file == whole_lines_within(full, room));
      }
      break;
    case Failure::kWriteFault:
      FUZZ_CHECK(fault && fault->message() == fault_text::kDeviceIoError);
      FUZZ_CHECK(file == old);
      break;
    case Failure::kCloseFault:
      FUZZ_CHECK(fault && fault->message() == fault_text::kDeviceFault);
      FUZZ_CHECK(file == full);
      break;
  }
  return 0;
}
