#include "app/finding_text.h"

#include "app/report_row.h"

namespace zambro {
namespace {

std::string_view without_padding(std::string_view name) {
  const std::size_t last = name.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

std::string counted(long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

void append_conference(std::string& out, const ConferenceLists& lists, Side side,
                       std::optional<ConferenceNumber> number) {
  const std::string_view side_name = side == Side::kLocal ? "local" : "host";
  if (!number) {
    out += "no ";
    out += side_name;
    out += " conference";
    return;
  }
  out += side_name;
  out += ' ';
  const ConferenceTable& names = side == Side::kLocal ? lists.LocalName : lists.HostName;
  if (!names.contains(*number)) {
    out += std::to_string(*number);
    return;
  }
  const ReportRow row = side == Side::kLocal ? make_report_row(lists, {number, std::nullopt})
                                             : make_report_row(lists, {std::nullopt, number});
  out += side == Side::kLocal ? row.local_number : row.host_number;
  out += " \"";
  out += without_padding(side == Side::kLocal ? row.local_name : row.host_name);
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
