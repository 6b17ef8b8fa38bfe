// Reads a CONTROL.DAT conference list in two passes: line 11, the count of conferences after
// the first, and then the conferences themselves.
//
//   lines 1-10  skipped          line 11  count text
//   lines 12-13 number line, name line of the first conference
//   lines 14-15, 16-17, ...      number line, name line of each further conference
//
// Both passes read the file on channel 1 and close it before they return; a file whose bytes
// are a QWK packet is read through its CONTROL.DAT (files/packet/list_source.h). A list that ends
// too soon faults with what was due there ("the file ends where a conference name is due"), a count
// that to number refuses with the file and line 11.
// REQUIRES: the file exists (the caller has probed it).
#pragma once

#include <string>
#include <string_view>

#include "app/run/conference_list.h"
#include "app/run/run_record.h"
#include "files/channels.h"

namespace zambro {

inline constexpr int kControlChannel = 1;

// The eleventh line of the file, exactly as read. `path.opened` and `path.member` receive the
// native path and the member read as soon as the file is open, so that a fault further on still
// leaves them known. A bare string is a typed name.
std::string read_conference_count(Channels& channels, InputPath& path);
inline std::string read_conference_count(Channels& channels, const PathName& name) {
  InputPath path{name, {}, {}};
  return read_conference_count(channels, path);
}
inline std::string read_conference_count(Channels& channels, std::string_view typed) {
  return read_conference_count(channels, PathName::typed(typed));
}

// Keeps the first conference in list.first and stores each further one in list.table under
// the value of its number line, both lines as read. Stops once as many conferences as
// count_text says were read, or at the end of the file before one. A number line that names no
// conference 0 to 65,535 is read and not stored. Every line read, and the file's end when the
// loading meets it, goes into list.digest. list.count_text is left to the caller, who may count
// by another spelling of it. `path.opened` and `path.member` receive what was read, as above.
void load_conference_list(Channels& channels, InputPath& path, std::string_view count_text,
                          ConferenceList& list);
// Returns the native path the file was read from.
inline std::string load_conference_list(Channels& channels, const PathName& name,
                                        std::string_view count_text, ConferenceList& list) {
  InputPath path{name, {}, {}};
  load_conference_list(channels, path, count_text, list);
  return path.opened;
}
inline std::string load_conference_list(Channels& channels, std::string_view typed,
                                        std::string_view count_text, ConferenceList& list) {
  return load_conference_list(channels, PathName::typed(typed), count_text, list);
}

}  // namespace zambro
