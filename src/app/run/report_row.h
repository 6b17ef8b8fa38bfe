// One row of the comparison, as the report file and the result window both show it:
//
//   column 1 local name, 30 local number, 40 host name, 70 host number
//
// A name is its name line padded with blanks to 15 columns (a longer one whole), and shown as
// one item, so that the screen's rule for an item that does not fit the row and the effects of
// control characters in a name are those of the padded name. Numbers are the number lines
// without their surrounding blanks. A side whose conference is not listed shows nothing. The
// comparison lays each conference's half of a row out once (report_pieces.h); the report opens
// with a ruled heading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "files/channels.h"
#include "screen/text_screen.h"

namespace zambro {

inline constexpr std::size_t kNameWidth = 15;
inline constexpr int kLocalNumberColumn = 30;
inline constexpr int kHostNameColumn = 40;
inline constexpr int kHostNumberColumn = 70;

struct ReportRow {
  std::string_view local_name;
  std::string_view local_number;
  std::string_view host_name;
  std::string_view host_number;
};

void write_report_heading(Channels& channels, int channel);
// Prints the row into the result window as one line, on the screen's plain path
// (print_plain_line) when `plain`: the row is known to be a plain line (plain_line).
void print_report_row(TextScreen& screen, const ReportRow& row, bool plain);

}  // namespace zambro
