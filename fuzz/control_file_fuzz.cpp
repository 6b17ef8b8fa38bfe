// Any bytes as a conference list: reading its count and loading its pairs either completes or
// ends in a zambro::Fault, nothing else. What it stores is whole: every conference it took has
// both its name and its number line, each padded to at least 15 bytes, and a number line names
// the conference it is stored under.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/conference_number.h"
#include "app/conference_table.h"
#include "app/control_file_reader.h"
#include "files/channels.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "testing/memory_file_system.h"
#include "text/fault.h"

namespace {

using namespace zambro;

constexpr char kName[] = "CONTROL.DAT";
constexpr std::size_t kEntryWidth = 15;

void check_tables(const ConferenceTable& names, const ConferenceTable& numbers) {
  const std::vector<ConferenceNumber> stored = names.numbers();
  FUZZ_CHECK(numbers.numbers() == stored);
  for (const ConferenceNumber number : stored) {
    FUZZ_CHECK(names[number].size() >= kEntryWidth);
    FUZZ_CHECK(numbers[number].size() >= kEntryWidth);
    FUZZ_CHECK(conference_number(numbers[number]) == number);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::size_t read_size = 1 + input.byte() % 16 * 509;
  const std::string_view file = input.rest();
  MemoryFileSystem fs;
  fs.add_file(kName, file);
  fs.set_read_size(read_size);
  Channels channels(fs);
  ConferenceTable names;
  ConferenceTable numbers;
  try {
    const std::string count = read_conference_count(channels, kName);
    load_conference_list(channels, kName, count, names, numbers);
  } catch (const Fault&) {
    // A list too short or not a list at all ends the run; what was stored must still be whole.
  }
  check_tables(names, numbers);
  return 0;
}
