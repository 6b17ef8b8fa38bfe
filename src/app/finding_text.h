// The words of the pairing check's output lines. A conference is named as the report shows it:
// `local 5 "SYSOPS"` (the number line without its surrounding blanks, the name line without
// its trailing blanks); a number its list does not carry as parsed, `host 112`; and a side the
// line names no conference for as `no host conference`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/conference_table.h"
#include "app/pairing_check.h"

namespace zambro {

enum class Side { kLocal, kHost };

// REQUIRES: table is the list of that side.
void append_conference(std::string& out, const ConferenceTable& table, Side side,
                       std::optional<ConferenceNumber> number);

// "path:line: " for a finding on a pairing line.
void append_location(std::string& out, std::string_view path, long line_number);

// `zambro: 10 conversion lines checked: 2 problems (1 not listed, 1 names differ, 0 paired
// twice), 4 notes`
std::string summary_line(const CheckTally& tally);

}  // namespace zambro
