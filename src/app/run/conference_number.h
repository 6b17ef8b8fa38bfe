// Turns the text of a number field into a conference number: to number, then rounding half to
// even. The tables hold every whole number from 0 to 65,535; a text whose value is outside that
// range, or that to number refuses, names no conference.
#pragma once

#include <optional>
#include <string_view>

#include "app/run/conference_table.h"

namespace zambro {

std::optional<ConferenceNumber> conference_number(std::string_view text);

// The same by the full number rules alone, without the one-pass reading of plain decimal
// fields that conference_number() tries first: what that reading must always agree with.
std::optional<ConferenceNumber> conference_number_by_full_rules(std::string_view text);

// True when the text begins (after blanks) with a number that has at least one digit, so that
// a name line read in place of a number line is not taken as conference 0.
bool has_leading_number(std::string_view text);

// The number under which a list's number line files its conference in the tables: none when the
// line begins with no number (a name read in its place) or names no conference 0 to 65,535.
std::optional<ConferenceNumber> listed_number(std::string_view number_line);

}  // namespace zambro
