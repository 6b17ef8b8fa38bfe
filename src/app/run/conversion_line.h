// A conversion line of the mail network's configuration file pairs a local conference with a
// host conference:
//
//   CONVERT ... = local number , host number [; comment]
//
// It is a conversion line when its first 7 characters are exactly "CONVERT". Its fields are
// found by position: the value part is what follows the first "=" (the whole line without one);
// the local field is the value part before its first ","; the host field is what follows that
// ",", cut before the first ";". Each field becomes a conference number by to number and
// rounding, so blanks and text after the digits do not matter and a field without a leading
// number gives 0.
#pragma once

#include <optional>
#include <string_view>

#include "app/run/conference_table.h"

namespace zambro {

bool is_conversion_line(std::string_view line);

// A side is empty when its field names no conference 0 to 65,535, or when the line has no host
// field at all (no "," in the value part): the row then shows that half empty.
struct ConversionPair {
  std::optional<ConferenceNumber> local;
  std::optional<ConferenceNumber> host;
  friend bool operator==(const ConversionPair&, const ConversionPair&) = default;
};

// REQUIRES: is_conversion_line(line)
ConversionPair parse_conversion_line(std::string_view line);

}  // namespace zambro
