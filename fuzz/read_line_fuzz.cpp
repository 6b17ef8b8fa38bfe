// Any bytes read as a text file through the channels come back as the lines that a plain model
// of the line rules finds: a line ends at CR LF, a lone CR or a lone LF, NUL bytes are dropped,
// the file ends at its physical end or at the first Ctrl-Z, and a line beyond the string limit
// is the fault "Line longer than 32767 bytes". After the last line the end-of-file test is true
// and reading on is "Input past end of file".
//
// The first input byte chooses how many bytes each read of the file hands out (so line ends fall
// across reads) and how often the rest of the input is repeated to make the file (so that lines
// beyond the limit are within reach of small inputs).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/channels.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "testing/memory_file_system.h"
#include "text/byte_string.h"
#include "text/fault.h"

namespace {

using namespace zambro;

constexpr int kChannel = 7;
constexpr char kName[] = "DATA.TXT";

std::vector<std::string> expected_lines(std::string_view file) {
  file = file.substr(0, file.find('\x1A'));
  std::vector<std::string> lines;
  std::string line;
  bool line_started = false;
  for (std::size_t i = 0; i < file.size(); ++i) {
    const char c = file[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < file.size() && file[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
      line_started = false;
      continue;
    }
    line_started = true;
    if (c != '\0') line.push_back(c);
  }
  if (line_started) lines.push_back(std::move(line));
  return lines;
}

bool has_forbidden_byte(const std::string& line) {
  return line.find_first_of(std::string_view("\r\n\0\x1A", 4)) != std::string::npos;
}

void expect_fault(std::string_view message, Channels& channels) {
  try {
    channels.read_line(kChannel);
  } catch (const Fault& fault) {
    FUZZ_CHECK(fault.message() == message);
    return;
  }
  FUZZ_FAIL("read_line returned where it must fault");
}

// Reads the file to its end, each line against the model.
void check_lines(Channels& channels, const std::string& file) {
  std::size_t total = 0;
  for (const std::string& expected : expected_lines(file)) {
    FUZZ_CHECK(!channels.end_of_file(kChannel));
    if (expected.size() > kMaxStringLength) return expect_fault(fault_text::kLineTooLong, channels);
    const std::string line = channels.read_line(kChannel);
    FUZZ_CHECK(line.size() <= kMaxStringLength);
    FUZZ_CHECK(!has_forbidden_byte(line));
    total += line.size();
    FUZZ_CHECK(total <= file.size());
    FUZZ_CHECK(line == expected);
  }
  FUZZ_CHECK(channels.end_of_file(kChannel));
  expect_fault(fault_text::kInputPastEnd, channels);
  FUZZ_CHECK(channels.end_of_file(kChannel));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t shape = input.byte();
  static constexpr std::size_t kReadSizes[] = {1, 2, 3, 7, 64, 4096, 65536, 1 << 20};
  const std::size_t read_size = kReadSizes[shape & 7];
  const int repeats = 1 << ((shape >> 3) & 7);
  std::string file;
  const std::string_view unit = input.rest();
  for (int i = 0; i < repeats; ++i) file.append(unit);

  MemoryFileSystem fs;
  fs.add_file(kName, file);
  fs.set_read_size(read_size);
  Channels channels(fs);
  channels.open_for_reading(kName, kChannel);
  check_lines(channels, file);
  return 0;
}
