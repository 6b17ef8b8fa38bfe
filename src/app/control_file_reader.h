// Reads what the comparison needs out of a CONTROL.DAT conference list: line 11, the count of
// conferences after the first, and the number and name of every conference after the first.
//
//   lines 1-10  skipped          line 11  count text
//   lines 12-13 first pair, never stored
//   lines 14-15, 16-17, ...      number line, name line of each further conference
//
// Both passes read the file on channel 1 and close it before they return.
// REQUIRES: the file exists (the caller has probed it).
#pragma once

#include <string>
#include <string_view>

#include "app/conference_table.h"
#include "files/channels.h"

namespace zambro {

inline constexpr int kControlChannel = 1;

// The eleventh line of the file, exactly as read.
std::string read_conference_count(Channels& channels, std::string_view path);

// Stores each pair after the first: names[n] = the name line, numbers[n] = the number line, each
// padded with blanks to 15 characters (longer lines are kept whole), n = the number line's
// value. Stops once as many pairs as the count text says were read, or at the end of the file
// before a pair. A number line that names no conference 0 to 65,535 is read and not stored.
void load_conference_list(Channels& channels, std::string_view path, std::string_view count_text,
                          ConferenceTable& names, ConferenceTable& numbers);

}  // namespace zambro
