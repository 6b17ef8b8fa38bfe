/*
 * Reads a configuration file through a channel, line by line, and turns each line that starts with
 * "CONVERT" into a numbered pairing, splitting fields purely by the position of "=", "," and ";".
 */
#include "testing/reference/convert_lines.h"

#include "app/run/conference_number.h"
#include "files/channels.h"

namespace zambro {
namespace {

std::string_view before(std::string_view text, char mark) {
  // Without the mark, find returns npos and substr keeps the whole text.
  return text.substr(0, text.find(mark));
}

}  // namespace

Pairing pairing_by_full_rules(std::string_view line) {
  const std::size_t equals = line.find('=');
  const std::string_view value = equals == std::string_view::npos ? line : line.substr(equals + 1);
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) {
    return {conference_number_by_full_rules(before(value, ';')), std::nullopt};
  }
  // The local field is not cut at ";": "CONVERT=5;a,7" gives "5;a" and "7".
  return {conference_number_by_full_rules(value.substr(0, comma)),
          conference_number_by_full_rules(before(value.substr(comma + 1), ';'))};
}

std::vector<NumberedPairing> convert_lines_of(FileSystem& files, const std::string& path) {
  constexpr int kChannel = 1;
  Channels channels(files);
  channels.open_for_reading(PathName::given(path), kChannel);
  std::vector<NumberedPairing> lines;
  std::string line;
  long line_number = 0;
  while (!channels.end_of_file(kChannel)) {
    channels.read_line(kChannel, line);
    // Counted before the test, so other lines advance the number too.
    ++line_number;
    if (line.starts_with("CONVERT")) lines.push_back({line_number, pairing_by_full_rules(line)});
  }
  return lines;
}

}  // namespace zambro
