// How a configuration file pairs a local with a host conference: which of its lines are pairing
// lines, how one becomes a pair, and the word that names such a line in the check's messages.
// The comparison reads the file through a format, so a network with another kind of line is a
// new format and not a change to the comparison.
#pragma once

#include <string_view>

#include "app/run/conversion_line.h"

namespace zambro {

struct PairingLineFormat {
  std::string_view word;
  bool (*is_pairing_line)(std::string_view line);
  // REQUIRES: is_pairing_line(line)
  ConversionPair (*parse)(std::string_view line);
};

// The mail network's CONVERT lines.
inline constexpr PairingLineFormat kConvertLines = {"CONVERT", is_conversion_line,
                                                    parse_conversion_line};

}  // namespace zambro
