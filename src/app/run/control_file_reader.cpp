#include "app/run/control_file_reader.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/run/conference_number.h"
#include "files/fault_sites.h"
#include "files/packet/list_source.h"
#include "text/fault.h"
#include "text/strings.h"
#include "text/to_number.h"

namespace zambro {
namespace {

constexpr int kCountLine = 11;

// Reads the next line of the list; a list that ends there says what was due in its fault.
std::string read_due(Channels& channels, std::string_view what_is_due) {
  try {
    return channels.read_line(kControlChannel);
  } catch (Fault& fault) {
    if (fault.location() == files_fault_site::kReadLine &&
        fault.message() == fault_text::kInputPastEnd) {
      fault.explain(concatenate(concatenate("the file ends where ", what_is_due), " is due"));
    }
    throw;
  }
}

// What is due on a line before the count's: the BBS's details, which the list only skips.
std::string_view due_before_count(int line) {
  return line + 1 == kCountLine ? "the conference count" : "a line of the BBS's details";
}

// The count as a number; a count that is none is a fault on its line of the list.
double count_of(std::string_view count_text, const InputPath& path) {
  try {
    return to_number(count_text);
  } catch (Fault& fault) {
    fault.concern(path.opened, path.member);
    fault.at_line(kCountLine);
    fault.explain(fault.message() == fault_text::kOverflow
                      ? "the conference count is too large a number"
                      : "the conference count does not suit its type mark");
    throw;
  }
}

// The loading's reading of the list: every line it reads goes into the list's digest, and so does
// the file's end once the loading meets it.
class DigestedReading {
 public:
  DigestedReading(Channels& channels, LineDigest& digest) : channels_(channels), digest_(digest) {}

  std::string read_due(std::string_view what_is_due) {
    std::string line = zambro::read_due(channels_, what_is_due);
    digest_.add(line);
    return line;
  }
  bool at_end() {
    if (!channels_.end_of_file(kControlChannel)) return false;
    digest_.end();
    return true;
  }

 private:
  Channels& channels_;
  LineDigest& digest_;
};

// The count is tested before each pair, so that a count of 0 (a site with one conference) reads
// no pair instead of taking the welcome and news file names for one.
void read_pairs(DigestedReading& file, double count, ConferenceTable& table) {
  // Room for the count stated (no more than a table holds), which a list seldom exceeds.
  if (count >= 1) table.reserve(static_cast<std::size_t>(std::min(count, 65536.0)));
  for (double pairs = 0; pairs < count; ++pairs) {
    if (file.at_end()) break;
    std::string number_line = file.read_due("a conference number");
    std::string name_line = file.read_due("a conference name");
    const auto number = listed_number(number_line);
    if (!number) continue;
    table.store(*number, {number_line, name_line});
  }
}

// Opens the list on its channel, a packet's through its CONTROL.DAT.
void open_list(Channels& channels, InputPath& path) {
  path.opened = channels.open_for_reading(path.name, kControlChannel, open_list_source);
  path.member = channels.member(kControlChannel);
}

}  // namespace

std::string read_conference_count(Channels& channels, InputPath& path) {
  open_list(channels, path);
  std::string count_text;
  for (int line = 0; line != kCountLine; ++line) {
    count_text = read_due(channels, due_before_count(line));
  }
  channels.close(kControlChannel);
  return count_text;
}

void load_conference_list(Channels& channels, InputPath& path, std::string_view count_text,
                          ConferenceList& list) {
  open_list(channels, path);
  DigestedReading file(channels, list.digest);
  for (int line = 0; line < kCountLine; ++line) file.read_due(due_before_count(line));
  list.first.number_line = file.read_due("the first conference's number");
  list.first.name_line = file.read_due("the first conference's name");
  // The count text becomes a number only once a pair follows, so a count that to number refuses
  // ends the run only for a list that goes on after its first pair.
  if (!file.at_end()) read_pairs(file, count_of(count_text, path), list.table);
  channels.close(kControlChannel);
}

}  // namespace zambro
