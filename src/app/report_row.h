// One row of the comparison, as the report file and the result window both show it:
//
//   column 1 local name, 30 local number, 40 host name, 70 host number
//
// Names are the padded table entries; numbers are the number lines without their surrounding
// blanks. A side whose conference is not listed shows nothing.
//
// A row views the entries of the lists it was made from, so making one copies nothing; it is
// valid as long as those lists are not changed.
#pragma once

#include <string_view>

#include "app/conference_lists.h"
#include "app/conversion_line.h"
#include "files/channels.h"
#include "screen/text_screen.h"

namespace zambro {

struct ReportRow {
  std::string_view local_name;
  std::string_view local_number;
  std::string_view host_name;
  std::string_view host_number;
};

ReportRow make_report_row(const ConferenceLists& lists, const ConversionPair& pair);

void write_report_heading(Channels& channels, int channel);
void write_report_row(Channels& channels, int channel, const ReportRow& row);
void print_report_row(TextScreen& screen, const ReportRow& row);

}  // namespace zambro
