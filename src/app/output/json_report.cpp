#include "app/output/json_report.h"

#include <array>
#include <optional>
#include <vector>

#include "app/check/configuration_findings.h"
#include "app/check/configuration_survey.h"
#include "app/check/list_survey.h"
#include "app/check/listed_conferences.h"
#include "app/check/pairing_check.h"
#include "app/check/streamed_check.h"
#include "app/check/suggestions.h"
#include "app/output/finding_text.h"
#include "app/output/stderr_note.h"
#include "app/output/suggestion_text.h"
#include "app/run/convert_line.h"
#include "app/run/report_pieces.h"
#include "files/shown_path.h"
#include "text/ascii.h"
#include "text/fault.h"

namespace zambro {
namespace {

void number_or_null(JsonWriter& json, const std::optional<ConferenceNumber>& number) {
  if (number) {
    json.number(*number);
  } else {
    json.null();
  }
}

void shown_or_null(JsonWriter& json, std::string_view opened, const RunRecord& record) {
  if (opened.empty()) {
    json.null();
  } else {
    json.string(shown_path(opened, record.current_directory));
  }
}

// A list read from a packet adds the member read ("member": "CONTROL.DAT"); other paths have
// no such key, so that a document of plain files stays as it was.
void write_path(JsonWriter& json, const PathName& name, std::string_view opened,
                const RunRecord& record, std::string_view member = {}) {
  const bool given = name.form() == PathBytes::kNative;
  json.begin_object();
  json.key("name");
  if (given) {
    json.string(name.bytes());
  } else {
    json.cp437_string(name.bytes());
  }
  json.key("given");
  json.boolean(given);
  json.key("opened");
  shown_or_null(json, opened, record);
  if (!member.empty()) {
    json.key("member");
    json.string(member);
  }
  json.end_object();
}

void write_paths(JsonWriter& json, const RunRecord& record) {
  const auto input = [&](std::string_view key, const InputPath& path) {
    json.key(key);
    write_path(json, path.name, path.opened, record, path.member);
  };
  json.begin_object();
  input("local", record.local_path);
  input("host", record.host_path);
  input("configuration", record.config_path);
  json.key("report");
  write_path(json, record.report_path, record.report_opened, record);
  json.end_object();
}

void write_conference(JsonWriter& json, const SurveyedConference& c) {
  json.begin_object();
  json.key("line");
  json.number(c.line_number);
  json.key("number");
  json.cp437_string(c.number_line);
  json.key("value");
  number_or_null(json, c.value);
  json.key("name");
  json.cp437_string(c.name_line);
  json.key("first");
  json.boolean(c.first);
  json.key("within_count");
  json.boolean(c.within_count);
  json.end_object();
}

// The list as its reading hands it over: the first conference, the pairs the count covers,
// then those after its end; the closing lines (welcome, news, goodbye) that follow are no
// conferences, and the reading stops there.
void write_list(JsonWriter& json, ListReading& reading) {
  const ListSurvey& survey = reading.survey();
  json.begin_object();
  json.key("count");
  json.begin_object();
  json.key("text");
  if (survey.count_line) {
    json.cp437_string(*survey.count_line);
  } else {
    json.null();
  }
  json.key("value");
  number_or_null(json, survey.count);
  json.end_object();
  json.key("conferences");
  json.begin_array();
  while (const SurveyedConference* c = reading.next_pair()) {
    if (!c->first && !c->within_count && !c->listed) break;
    write_conference(json, *c);
  }
  json.end_array();
  json.end_object();
}

const ConferenceList& list_of(const RunRecord& record, Side side) {
  return side == Side::kLocal ? record.local : record.host;
}

// A conference a finding names, as its list has it: the number line without its surrounding
// blanks and the name line without its trailing blanks, as the message quotes them.
void write_named_conference(JsonWriter& json, const FindingConference& c, const RunRecord& record) {
  json.begin_object();
  json.key("side");
  json.string(c.side == Side::kLocal ? "local" : "host");
  json.key("value");
  number_or_null(json, c.number);
  const std::optional<ConferenceEntry> entry =
      c.number ? ListedConferences(list_of(record, c.side)).find(*c.number) : std::nullopt;
  json.key("number");
  if (entry) {
    json.cp437_string(trim_blanks(entry->number_line));
  } else {
    json.null();
  }
  json.key("name");
  if (entry) {
    json.cp437_string(trim_trailing_blanks(entry->name_line));
  } else {
    json.null();
  }
  json.end_object();
}

// Writes each finding as one element: a paired-twice finding names its lines twice (the array
// and the message), each time as its list hands them over, so that a conference paired by
// millions of lines is never held whole.
class FindingElementWriter {
 public:
  FindingElementWriter(const RunRecord& record, JsonWriter& json) : record_(record), json_(json) {
    // Worked out once, not for each of millions of findings.
    for (const FindingFile file :
         {FindingFile::kConfiguration, FindingFile::kLocal, FindingFile::kHost}) {
      file_names_[static_cast<std::size_t>(file)] = finding_file_name({.file = file}, record);
      members_[static_cast<std::size_t>(file)] = finding_member({.file = file}, record);
    }
  }

  void write(const StreamedFinding& streamed) {
    const Finding& finding = streamed.finding;
    json_.begin_object();
    json_.key("file");
    json_.string(file_names_[static_cast<std::size_t>(finding.file)]);
    if (const std::string& member = members_[static_cast<std::size_t>(finding.file)];
        !member.empty()) {
      json_.key("member");
      json_.string(member);
    }
    json_.key("line");
    if (finding.has_line()) {
      json_.number(finding.line);
    } else {
      json_.null();
    }
    json_.key("kind");
    json_.string(kind_name(finding.kind));
    json_.key("problem");
    json_.boolean(finding.problem());
    json_.key("conferences");
    json_.begin_array();
    for (const FindingConference& c : finding.named()) write_named_conference(json_, c, record_);
    json_.end_array();
    json_.key("lines");
    json_.begin_array();
    streamed.lines([&](long line) { json_.number(line); });
    json_.end_array();
    json_.key("message");
    if (finding.kind != FindingKind::kPairedTwice) {
      json_.cp437_string(finding_message(finding, streamed.text, record_));
    } else {
      json_.begin_string();
      json_.cp437_part(paired_twice_head(finding, finding.lines_count, record_));
      bool first = true;
      streamed.lines([&](long line) {
        if (!first) json_.cp437_part(", ");
        first = false;
        json_.cp437_part(std::to_string(line));
      });
      json_.end_string();
    }
    json_.end_object();
  }

 private:
  const RunRecord& record_;
  JsonWriter& json_;
  std::array<std::string, 3> file_names_;  // by FindingFile
  std::array<std::string, 3> members_;     // by FindingFile: the member read, if any
};

// A proposed change: the line, its text before and after (null for a new line), the conferences
// it pairs and the one it pairs no longer, and why.
void write_suggestion(JsonWriter& json, const Suggestion& s, const RunRecord& record) {
  const bool added = s.action == SuggestionAction::kAdd;
  json.begin_object();
  json.key("action");
  json.string(added ? "add" : "replace");
  json.key("line");
  if (added) {
    json.null();
  } else {
    json.number(s.line);
  }
  json.key("old");
  if (added) {
    json.null();
  } else {
    json.cp437_string(s.old_text);
  }
  json.key("new");
  json.cp437_string(s.new_text);
  json.key("local");
  write_named_conference(json, {Side::kLocal, s.local}, record);
  json.key("host");
  write_named_conference(json, {Side::kHost, s.host}, record);
  json.key("old_host");
  if (s.old_host) {
    write_named_conference(json, {Side::kHost, s.old_host}, record);
  } else {
    json.null();
  }
  json.key("reason");
  json.cp437_string(suggestion_reason(s, record));
  json.end_object();
}

void write_summary(JsonWriter& json, const FindingCounts& findings) {
  json.begin_object();
  json.key("lines_checked");
  json.number(findings.lines_checked);
  json.key("problems");
  json.number(findings.problems());
  json.key("notes");
  json.number(findings.notes());
  json.key("kinds");
  json.begin_object();
  for (std::size_t k = 0; k < kFindingKinds; ++k) {
    const auto kind = static_cast<FindingKind>(k);
    json.key(kind_name(kind));
    json.number(findings.count(kind));
  }
  json.end_object();
  json.end_object();
}

// Writes the document in order and keeps the first fault of a second reading.
class DocumentWriter {
 public:
  // A check that could not read the files again as the run read them leaves nothing more to
  // read: its fault is the document's.
  DocumentWriter(const RunRecord& record, FileSystem& files, const JsonSink& sink,
                 std::optional<Fault> check_fault)
      : record_(record), files_(files), json_(sink), reading_fault_(std::move(check_fault)) {}

  void write(const RunOutcome& outcome, StreamedCheck* check, JsonReportEnd& end) {
    json_.begin_object(JsonLayout::kLines);
    json_.key("paths");
    write_paths(json_, record_);
    json_.key("lists");
    json_.begin_object(JsonLayout::kLines);
    json_.key("local");
    list_or_null(record_.local_path, record_.local);
    json_.key("host");
    list_or_null(record_.host_path, record_.host);
    json_.end_object();
    json_.key("convert_lines");
    write_convert_lines();
    json_.key("findings");
    const std::optional<FindingCounts> counts = write_findings(check);
    json_.key("summary");
    if (counts) {
      write_summary(json_, *counts);
    } else {
      json_.null();
    }
    json_.key("suggestions");
    write_suggestions(counts.has_value());
    end.status = counts ? check_exit_status(*counts) : outcome.status;
    const bool reading_fault = outcome.message.empty() && reading_fault_;
    if (reading_fault) {
      end.reading_fault_note = fault_note(*reading_fault_, record_.current_directory);
      // A second reading's fault makes a run that went well a fault's.
      if (end.status == ExitStatus::kComplete || end.status == ExitStatus::kProblems) {
        end.status = ExitStatus::kFault;
      }
    }
    json_.key("status");
    json_.number(static_cast<int>(end.status));
    json_.key("fault");
    write_fault(outcome, end, reading_fault);
    json_.end_object();
    json_.finish();
  }

 private:
  // The run's own fault, else a second reading's.
  void write_fault(const RunOutcome& outcome, const JsonReportEnd& end, bool reading_fault) {
    if (outcome.message.empty() && !reading_fault) {
      json_.null();
      return;
    }
    json_.begin_object();
    json_.key("note");
    json_.string(reading_fault ? end.reading_fault_note : outcome.message);
    json_.key("screen");
    if (reading_fault) {
      json_.null();
    } else {
      json_.cp437_string(outcome.screen_text);
    }
    json_.end_object();
  }

  // A reading that faults before the list begins leaves it null, one that faults within it
  // ends it where it stands.
  void list_or_null(const InputPath& path, const ConferenceList& run_read) {
    if (path.opened.empty() || reading_fault_) {
      json_.null();
      return;
    }
    const std::size_t depth = json_.depth();
    try {
      ListReading reading(files_, path, run_read.digest);
      write_list(json_, reading);
    } catch (const Fault& fault) {
      reading_fault_ = fault;
      if (json_.depth() == depth) {
        json_.null();
      } else {
        json_.close_to(depth);
      }
    }
  }

  // One element a line; a fault ends the array where it stands.
  void write_convert_lines() {
    const std::string& opened = record_.config_path.opened;
    if (opened.empty() || reading_fault_) {
      json_.null();
      return;
    }
    const std::size_t depth = json_.depth();
    json_.begin_array(JsonLayout::kLines);
    const ReportPieces local(record_.local.table, ReportHalf::kLocal);
    const ReportPieces host(record_.host.table, ReportHalf::kHost);
    try {
      survey_configuration(files_, opened, record_.config_digest, [&](const SurveyedLine& line) {
        if (!line.near_miss()) write_convert_line(line, local, host);
      });
    } catch (const Fault& fault) {
      reading_fault_ = fault;
    }
    json_.close_to(depth);
  }

  // The element of one CONVERT line, its row the report's own halves. A configuration of millions
  // of lines makes this the document's hot path.
  void write_convert_line(const SurveyedLine& line, const ReportPieces& local,
                          const ReportPieces& host) {
    const ConvertLine& parsed = *line.convert;
    const ConferencePieces local_half = local.find(parsed.pairing.local);
    const ConferencePieces host_half = host.find(parsed.pairing.host);
    json_.begin_object();
    json_.key("line");
    json_.number(line.line_number);
    json_.key("text");
    json_.cp437_string(line.text);
    json_.key("local");
    number_or_null(json_, parsed.pairing.local);
    json_.key("host");
    number_or_null(json_, parsed.pairing.host);
    json_.key("malformed");
    if (!parsed.well_formed()) {
      json_.cp437_string(flaw_text(parsed, line.text));
    } else {
      json_.null();
    }
    json_.key("row");
    json_.begin_object();
    json_.key("local_name");
    json_.cp437_string(trim_trailing_blanks(local_half.name));
    json_.key("local_number");
    json_.cp437_string(local_half.number);
    json_.key("host_name");
    json_.cp437_string(trim_trailing_blanks(host_half.name));
    json_.key("host_number");
    json_.cp437_string(host_half.number);
    json_.end_object();
    json_.end_object();
  }

  // The changes proposed after a check that read the files to their end, one element a line;
  // null when there was none. They are worked out before any is written, so a reading that
  // faults leaves them null.
  void write_suggestions(bool checked) {
    if (!checked || reading_fault_) {
      json_.null();
      return;
    }
    std::vector<Suggestion> suggestions;
    try {
      suggestions = make_suggestions(record_, files_);
    } catch (const Fault& fault) {
      reading_fault_ = fault;
      json_.null();
      return;
    }
    json_.begin_array(JsonLayout::kLines);
    for (const Suggestion& s : suggestions) write_suggestion(json_, s, record_);
    json_.end_array();
  }

  // The findings as the check hands them over, one element a line. A check whose file changes
  // while it reads it ends the array where it stands, with no counts.
  std::optional<FindingCounts> write_findings(StreamedCheck* check) {
    if (check == nullptr) {
      json_.null();
      return std::nullopt;
    }
    const std::size_t depth = json_.depth();
    json_.begin_array(JsonLayout::kLines);
    FindingElementWriter elements(record_, json_);
    std::optional<FindingCounts> counts;
    try {
      counts = check->hand_over([&](const StreamedFinding& finding) { elements.write(finding); });
    } catch (const Fault& fault) {
      if (!reading_fault_) reading_fault_ = fault;
    }
    json_.close_to(depth);
    return counts;
  }

  const RunRecord& record_;
  FileSystem& files_;
  JsonWriter json_;
  std::optional<Fault> reading_fault_;
};

}  // namespace

JsonReportEnd write_json_report(const RunRecord& record, const RunOutcome& outcome,
                                FileSystem& files, const JsonSink& sink) {
  std::optional<StreamedCheck> check;
  std::optional<Fault> check_fault;
  if (outcome.status == ExitStatus::kComplete) {
    try {
      check.emplace(record, files);
    } catch (const Fault& fault) {
      check_fault = fault;
    }
  }
  JsonReportEnd end;
  DocumentWriter(record, files, sink, std::move(check_fault))
      .write(outcome, check ? &*check : nullptr, end);
  return end;
}

}  // namespace zambro
