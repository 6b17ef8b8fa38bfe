// The comparison: reads the configuration file on channel 2, and for every conversion line
// writes one row to "compare.rpt" on channel 3 and shows the same row in the result window
// (rows 15 to 23, scrolling once full). The report opens with a ruled heading that is not shown
// on screen. On return channel 2 is closed and channel 3 is still open.
// REQUIRES: the configuration file exists; both conference lists are loaded.
#pragma once

#include <string_view>

#include "app/conference_lists.h"
#include "app/conversion_line.h"
#include "files/channels.h"
#include "screen/text_screen.h"

namespace zambro {

inline constexpr int kConfigChannel = 2;
inline constexpr int kReportChannel = 3;
inline constexpr std::string_view kReportName = "compare.rpt";

// Told of every conversion line after its row was written, with the line's number in the file
// (counting lines as they are read, from 1).
class ConversionObserver {
 public:
  virtual ~ConversionObserver() = default;
  virtual void conversion(long line_number, const ConversionPair& pair) = 0;
};

void compare_and_report(TextScreen& screen, Channels& channels, std::string_view config_path,
                        const ConferenceLists& lists, ConversionObserver* observer);

}  // namespace zambro
