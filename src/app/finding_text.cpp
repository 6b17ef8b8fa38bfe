/*
 * Builds the text parts of the check's output, either appended to the caller's string or returned
 * as a new one, and settles the wording for singular, plural and missing conferences.
 */
#include "app/finding_text.h"

#include "text/ascii.h"

namespace zambro {
namespace {

// Only exactly 1 takes the singular: 0 gives "0 problems".
std::string counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

void append_conference(std::string& out, const ConferenceTable& table, Side side,
                       std::optional<ConferenceNumber> number) {
  const std::string_view side_name = side == Side::kLocal ? "local" : "host";
  // Tests for an absent number, not for zero: conference 0 goes on to the lookup below.
  if (!number) {
    out += "no ";
    out += side_name;
    out += " conference";
    return;
  }
  out += side_name;
  out += ' ';
  const ConferenceEntry* entry = table.find(*number);
  // The list has no such conference, so the parsed number takes the place of the number line and
  // no name follows.
  if (entry == nullptr) {
    out += std::to_string(*number);
    return;
  }
  out += trim_blanks(entry->number_line);
  out += " \"";
  out += trim_trailing_blanks(entry->name_line);
  out += '"';
}

void append_location(std::string& out, std::string_view path, long line_number) {
  out += path;
  out += ':';
  out += std::to_string(line_number);
  out += ": ";
}

std::string summary_line(const CheckTally& tally) {
  return "zambro: " +
         counted(tally.lines_checked, "conversion line checked", "conversion lines checked") +
         ": " + counted(tally.problems(), "problem", "problems") + " (" +
         std::to_string(tally.not_listed) + " not listed, " + std::to_string(tally.names_differ) +
         " names differ, " + std::to_string(tally.paired_twice) + " paired twice), " +
         counted(tally.notes, "note", "notes");
}

}  // namespace zambro
