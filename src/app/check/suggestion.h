// A change to the configuration that the check proposes, when the fix is mechanical and
// unambiguous: a CONVERT line with another host number, a CONVERT line that a near miss was
// meant to be, or a CONVERT line for a conference that no line pairs. zambro never writes the
// configuration; a suggestion is told (the JSON's suggestions, --diff's patch) for the sysop to
// apply.
//
// The texts are lines as the run read them, without their line ends: the writer of a patch takes
// each line's own bytes and end from the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/run/conference_table.h"

namespace zambro {

enum class SuggestionAction : std::uint8_t {
  kReplace,  // the line, changed
  kAdd,      // a new line
};

struct Suggestion {
  SuggestionAction action = SuggestionAction::kReplace;
  // kReplace: the line changed; kAdd: the line the new one follows (0 before the first line).
  // Counting the configuration's lines from 1, as the report and the check count them.
  long line = 0;
  std::string old_text;  // kReplace: the line as read; kAdd: empty
  std::string new_text;  // the line proposed
  ConferenceNumber local = 0;
  ConferenceNumber host = 0;  // the host conference that the new line pairs
  // kReplace: the host conference that the line paired, when the change renumbers it.
  std::optional<ConferenceNumber> old_host;
  bool near_miss = false;  // kReplace: the line was a near miss, now spelled as a CONVERT line
};

}  // namespace zambro
