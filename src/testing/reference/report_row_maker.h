// The report's rows shaped and written item by item, the straightforward way: the reference that
// the comparison's rows, laid out ahead of time (report_pieces.h), are held to byte for byte in
// the report and cell for cell on the screen.
//
// A name is its name line padded with blanks to 15 columns (a longer one whole) and goes out as
// one item, so that the screen's rule for an item that does not fit the row and the effects of
// control characters in a name are those of the padded name. A number is its number line without
// the surrounding blanks. A side whose conference is not listed shows nothing. The items are
// written and printed one at a time by the report's and the screen's own tab rules.
#pragma once

#include <string>

#include "app/run/conference_table.h"
#include "app/run/convert_line.h"
#include "app/run/report_row.h"
#include "files/channels.h"
#include "screen/text_screen.h"

namespace zambro {

// Makes the rows of one pair of tables. A row views the tables' entries and the maker's own
// buffers for the padded names, valid until the next make() or a change to the tables.
class ReportRowMaker {
 public:
  ReportRowMaker(const ConferenceTable& local, const ConferenceTable& host)
      : local_(local), host_(host) {}
  ReportRowMaker(const ReportRowMaker&) = delete;
  ReportRowMaker& operator=(const ReportRowMaker&) = delete;

  ReportRow make(const Pairing& pair);

 private:
  const ConferenceTable& local_;
  const ConferenceTable& host_;
  std::string local_name_;
  std::string host_name_;
};

void write_report_row(Channels& channels, int channel, const ReportRow& row);
// print_item, tab_to_column and end_print_line, one call an item.
void print_report_row(TextScreen& screen, const ReportRow& row);

}  // namespace zambro
