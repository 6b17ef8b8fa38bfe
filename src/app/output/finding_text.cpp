/*
 * Builds the wording of findings from a Finding and the RunRecord it belongs to. finding_message
 * chooses a sentence by kind, and paired_twice_head starts the one whose line numbers the caller
 * adds. Both name conferences through append_conference, which writes the side and leaves the
 * number and name to append_conference_text, where the list is searched. Nothing is kept between
 * calls.
 */
#include "app/output/finding_text.h"

#include "app/check/listed_conferences.h"
#include "app/run/convert_line.h"
#include "files/shown_path.h"
#include "text/ascii.h"

namespace zambro {
namespace {

// The result refers into the record. The configuration case leaves the switch to share the final
// return, which also gives every path through the function a value.
const InputPath& path_of(const RunRecord& record, FindingFile file) {
  switch (file) {
    case FindingFile::kLocal:
      return record.local_path;
    case FindingFile::kHost:
      return record.host_path;
    case FindingFile::kConfiguration:
      break;
  }
  return record.config_path;
}

const ConferenceList& list_of(const RunRecord& record, Side side) {
  return side == Side::kLocal ? record.local : record.host;
}

void append_conference(std::string& out, const RunRecord& record, const FindingConference& c) {
  const std::string_view side_name = c.side == Side::kLocal ? "local" : "host";
  // This return must come before the dereference below, since a side without a number has nothing
  // to look up.
  if (!c.number) {
    out.append("no ").append(side_name).append(" conference");
    return;
  }
  out.append(side_name).append(" ");
  append_conference_text(out, record, c.side, *c.number);
}

std::string_view unlisted_sides(FindingSides sides) {
  switch (sides) {
    case FindingSides::kLocal:
      return "local not listed";
    case FindingSides::kHost:
      return "host not listed";
    case FindingSides::kBoth:
    case FindingSides::kNone:
      break;
  }
  return "local and host not listed";
}

std::string_view pairing_verdict(const Finding& finding) {
  switch (finding.kind) {
    case FindingKind::kNotListed:
      return unlisted_sides(finding.sides);
    case FindingKind::kCutShort:
      // Any value but kLocal reads as the host here.
      return finding.sides == FindingSides::kLocal ? "local name cut short" : "host name cut short";
    default:
      return "names differ";
  }
}

}  // namespace

// A listed conference is shown with the text of its own list lines, not with the number passed in:
// a number line " 6 " and a name line "For Sale  " give `6 "For Sale"`. Blanks before the name are
// kept.
void append_conference_text(std::string& out, const RunRecord& record, Side side,
                            ConferenceNumber number) {
  const std::optional<ConferenceEntry> entry =
      ListedConferences(list_of(record, side)).find(number);
  if (!entry) {
    out += std::to_string(number);
    return;
  }
  out += trim_blanks(entry->number_line);
  out += " \"";
  out += trim_trailing_blanks(entry->name_line);
  out += '"';
}

std::string finding_file_name(const Finding& finding, const RunRecord& record) {
  return shown_path(path_of(record, finding.file).opened, record.current_directory);
}

// Returns a reference into the record, so it is valid only as long as the record lives.
const std::string& finding_member(const Finding& finding, const RunRecord& record) {
  return path_of(record, finding.file).member;
}

std::string paired_twice_head(const Finding& finding, std::size_t lines, const RunRecord& record) {
  std::string out;
  append_conference(out, record, finding.named()[0]);
  out.append(" paired by ").append(std::to_string(lines)).append(" ");
  out.append(kConvertWord).append(" lines: ");
  return out;
}

std::string finding_message(const Finding& finding, std::optional<std::string_view> text,
                            const RunRecord& record) {
  std::string out;
  // The kind decides how many entries must be there: the three pairing kinds read two,
  // first-conference and unpaired read one, and the remaining branches read none.
  const std::span<const FindingConference> named = finding.named();
  switch (finding.kind) {
    case FindingKind::kNotListed:
    case FindingKind::kNamesDiffer:
    case FindingKind::kCutShort:
      append_conference(out, record, named[0]);
      out += " paired with ";
      append_conference(out, record, named[1]);
      out.append(": ").append(pairing_verdict(finding));
      break;
    case FindingKind::kFirstConference:
      append_conference(out, record, named[0]);
      out.append(" is the first conference of its list, which ");
      out.append(record.report_path.shown()).append(" leaves out");
      break;
    case FindingKind::kUnpaired:
      append_conference(out, record, named[0]);
      out.append(" is paired by no ").append(kConvertWord).append(" line");
      break;
    case FindingKind::kNearMiss:
      // The kept text comes first and the consequence is joined to it; without a text the name of
      // the kind takes its place.
      out.append(text.value_or(kind_name(finding.kind)));
      out.append(", so ").append(record.report_path.shown()).append(" leaves the line out");
      break;
    default:
      // The findings on what the second reading of the files shows keep their own words.
      out.append(text.value_or(kind_name(finding.kind)));
      break;
  }
  return out;
}

}  // namespace zambro
