// One row of the comparison, as the report file and the result window both show it:
//
//   column 1 local name, 30 local number, 40 host name, 70 host number
//
// A name is its name line padded with blanks to 15 columns (a longer one whole), and shown as
// one item, so that the screen's rule for an item that does not fit the row and the effects of
// control characters in a name are those of the padded name. Numbers are the number lines
// without their surrounding blanks. A side whose conference is not listed shows nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/run/conference_table.h"
#include "app/run/conversion_line.h"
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

// Makes the rows of one pair of tables. A row views the tables' entries and the maker's own
// buffers for the padded names, so making one allocates nothing once the buffers have grown.
// A row is valid until the next make() or a change to the tables.
class ReportRowMaker {
 public:
  ReportRowMaker(const ConferenceTable& local, const ConferenceTable& host)
      : local_(local), host_(host) {}
  ReportRowMaker(const ReportRowMaker&) = delete;
  ReportRowMaker& operator=(const ReportRowMaker&) = delete;

  ReportRow make(const ConversionPair& pair);

 private:
  const ConferenceTable& local_;
  const ConferenceTable& host_;
  std::string local_name_;
  std::string host_name_;
};

void write_report_heading(Channels& channels, int channel);
void write_report_row(Channels& channels, int channel, const ReportRow& row);
void print_report_row(TextScreen& screen, const ReportRow& row);
// print_report_row for a row known to be a plain line (plain_line) when `plain`.
void print_report_row(TextScreen& screen, const ReportRow& row, bool plain);

}  // namespace zambro
