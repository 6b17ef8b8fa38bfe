// The comparison: reads the configuration file on channel 2, and for every CONVERT line
// (convert_line.h) writes one row to the report (the record's report path) on channel 3 and shows
// the same row in the result window (rows 15 to 23, scrolling once full). The report opens with a
// ruled heading that is not shown on screen. On return channel 2 is closed and channel 3 is still
// open. The report is refused, before anything is written to it, when it would replace one of the
// three input files or lead to a terminal or through another user's link in a shared directory
// (write_target.h).
//
// It reads the configuration path as typed and both conference lists from the record, and
// records the path it opened, a digest of every line read and how many CONVERT lines there are.
// Every kRowsBetweenChecks rows it calls
// `between_rows`, which may throw to end the run (a break typed meanwhile); the rows written so
// far are whole. Between rows far apart the configuration's reading look (channels.h) does the
// same. However the comparison ends, the grid shows every row printed.
// REQUIRES: the configuration file exists; both conference lists are loaded into the record.
#pragma once

#include <functional>
#include <string_view>

#include "app/run/run_record.h"
#include "files/channels.h"
#include "screen/text_screen.h"

namespace zambro {

inline constexpr int kConfigChannel = 2;
inline constexpr int kReportChannel = 3;
// Often enough for a break to be felt at once, seldom enough to cost nothing per row.
inline constexpr int kRowsBetweenChecks = 64;

using BetweenRows = std::function<void()>;

void compare_and_report(TextScreen& screen, Channels& channels, RunRecord& record,
                        const BetweenRows& between_rows = {});

}  // namespace zambro
