// Reads a CONTROL.DAT conference list in two passes: line 11, the count of conferences after
// the first, and then the conferences themselves.
//
//   lines 1-10  skipped          line 11  count text
//   lines 12-13 number line, name line of the first conference
//   lines 14-15, 16-17, ...      number line, name line of each further conference
//
// Both passes read the file on channel 1 and close it before they return. A list that ends too
// soon faults with what was due there ("the file ends where a conference name is due"), a count
// that to number refuses with the file and line 11.
// REQUIRES: the file exists (the caller has probed it).
#pragma once

#include <string>
#include <string_view>

#include "app/run/conference_list.h"
#include "files/channels.h"

namespace zambro {

inline constexpr int kControlChannel = 1;

// The eleventh line of the file, exactly as read. A bare string is a typed name. When `opened`
// is given it receives the native path as soon as the file is open, so that a fault further on
// still leaves it known.
std::string read_conference_count(Channels& channels, const PathName& path,
                                  std::string* opened = nullptr);
inline std::string read_conference_count(Channels& channels, std::string_view typed) {
  return read_conference_count(channels, PathName::typed(typed));
}

// Keeps the first conference in list.first and stores each further one in list.table under
// the value of its number line, both lines as read. Stops once as many conferences as
// count_text says were read, or at the end of the file before one. A number line that names no
// conference 0 to 65,535 is read and not stored. Every line read, and the file's end when the
// loading meets it, goes into list.digest. list.count_text is left to the caller, who may count
// by another spelling of it. Returns the native path the file was read from.
std::string load_conference_list(Channels& channels, const PathName& path,
                                 std::string_view count_text, ConferenceList& list);
inline std::string load_conference_list(Channels& channels, std::string_view typed,
                                        std::string_view count_text, ConferenceList& list) {
  return load_conference_list(channels, PathName::typed(typed), count_text, list);
}

}  // namespace zambro
