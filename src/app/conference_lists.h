// The four conference tables of a run: names and number lines of the local and the host list,
// filled by the control file reader and read by the comparison.
#pragma once

#include "app/conference_table.h"

namespace zambro {

struct ConferenceLists {
  ConferenceTable LocalName;
  ConferenceTable LocalNumber;
  ConferenceTable HostName;
  ConferenceTable HostNumber;
};

}  // namespace zambro
