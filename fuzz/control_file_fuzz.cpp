// Any bytes as a conference list: reading its count and loading its pairs either completes or
// ends in a zambro::Fault, nothing else. What it stores is whole: every conference it took is
// stored under the number its number line names, and a number line has a leading number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/conference_list.h"
#include "app/run/conference_number.h"
#include "app/run/control_file_reader.h"
#include "files/channels.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "testing/memory_file_system.h"
#include "text/fault.h"

namespace {

using namespace zambro;

constexpr char kName[] = "CONTROL.DAT";

void check_table(const ConferenceTable& table) {
  for (const ConferenceNumber number : table.numbers()) {
    const std::optional<ConferenceEntry> entry = table.find(number);
    FUZZ_CHECK(entry.has_value());
    FUZZ_CHECK(has_leading_number(entry->number_line));
    FUZZ_CHECK(conference_number(entry->number_line) == number);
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
  ConferenceList list;
  try {
    const std::string count = read_conference_count(channels, kName);
    load_conference_list(channels, kName, count, list);
  } catch (const Fault&) {
    // A list too short or not a list at all ends the run; what was stored must still be whole.
  }
  check_table(list.table);
  return 0;
}
