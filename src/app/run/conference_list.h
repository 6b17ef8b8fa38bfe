// One conference list as its CONTROL.DAT states it: the count text of line 11, the first
// conference (lines 12 and 13, usually "Main Board", which the report leaves out) and every
// further conference by number. Everything is kept as read; line 11 counts the conferences
// after the first. The digest is of the lines the run read of the file (line_digest.h), so that a
// second reading can tell the list changed since.
#pragma once

#include <string>

#include "app/run/conference_table.h"
#include "app/run/line_digest.h"

namespace zambro {

struct ConferenceList {
  std::string count_text;
  FirstConference first;
  ConferenceTable table;
  LineDigest digest;
};

}  // namespace zambro
