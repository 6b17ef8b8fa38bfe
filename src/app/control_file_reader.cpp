#include "app/control_file_reader.h"

#include <utility>

#include "app/conference_number.h"
#include "text/to_number.h"

namespace zambro {
namespace {

constexpr int kCountLine = 11;

// The count is tested before each pair, so that a count of 0 (a site with one conference) reads
// no pair instead of taking the welcome and news file names for one.
void read_pairs(Channels& channels, double count, ConferenceTable& table) {
  for (double pairs = 0; pairs < count; ++pairs) {
    if (channels.end_of_file(kControlChannel)) break;
    std::string number_line = channels.read_line(kControlChannel);
    std::string name_line = channels.read_line(kControlChannel);
    if (!has_leading_number(number_line)) continue;
    const auto number = conference_number(number_line);
    if (!number) continue;
    table.store(*number, {std::move(number_line), std::move(name_line)});
  }
}

}  // namespace

std::string read_conference_count(Channels& channels, const PathName& path) {
  channels.open_for_reading(path, kControlChannel);
  std::string count_text;
  for (int line = 0; line != kCountLine; ++line) count_text = channels.read_line(kControlChannel);
  channels.close(kControlChannel);
  return count_text;
}

std::string load_conference_list(Channels& channels, const PathName& path,
                                 std::string_view count_text, ConferenceList& list) {
  std::string opened = channels.open_for_reading(path, kControlChannel);
  for (int line = 0; line < kCountLine; ++line) channels.read_line(kControlChannel);
  list.first.number_line = channels.read_line(kControlChannel);
  list.first.name_line = channels.read_line(kControlChannel);
  // The count text becomes a number only once a pair follows, so a count that to number refuses
  // ends the run only for a list that goes on after its first pair.
  if (!channels.end_of_file(kControlChannel)) {
    read_pairs(channels, to_number(count_text), list.table);
  }
  channels.close(kControlChannel);
  return opened;
}

}  // namespace zambro
