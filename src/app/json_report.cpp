#include "app/json_report.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/configuration_survey.h"
#include "app/conversion_line.h"
#include "app/finding_text.h"
#include "app/list_survey.h"
#include "app/listed_conference.h"
#include "app/pairing_check.h"
#include "app/report_row.h"
#include "app/stderr_note.h"
#include "app/streamed_check.h"
#include "files/shown_path.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/fault.h"

namespace zambro {
namespace {

using Json = nlohmann::ordered_json;

std::string dumped(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json cp437_text(std::string_view bytes) {
  return cp437::to_utf8(bytes);
}

Json number_or_null(const std::optional<ConferenceNumber>& number) {
  return number ? Json(*number) : Json(nullptr);
}

Json shown_or_null(std::string_view opened, const RunRecord& record) {
  if (opened.empty()) return nullptr;
  return shown_path(opened, record.current_directory);
}

Json path_value(const PathName& name, std::string_view opened, const RunRecord& record) {
  const bool given = name.form() == PathBytes::kNative;
  return {{"name", given ? Json(name.bytes()) : cp437_text(name.bytes())},
          {"given", given},
          {"opened", shown_or_null(opened, record)}};
}

Json paths_value(const RunRecord& record) {
  const auto input = [&](const InputPath& path) {
    return path_value(path.name, path.opened, record);
  };
  return {{"local", input(record.local_path)},
          {"host", input(record.host_path)},
          {"configuration", input(record.config_path)},
          {"report", path_value(record.report_path, record.report_opened, record)}};
}

Json conference_value(const SurveyedConference& c, bool first) {
  return {{"line", c.line_number},
          {"number", cp437_text(c.number_line)},
          {"value", number_or_null(c.value)},
          {"name", cp437_text(c.name_line)},
          {"first", first},
          {"within_count", c.within_count}};
}

Json list_value(const ListSurvey& survey) {
  Json conferences = Json::array();
  if (survey.first) conferences.push_back(conference_value(*survey.first, true));
  // The pairs the count covers, then those after its end; the closing lines (welcome, news,
  // goodbye) that follow are no conferences.
  long after_count = survey.pairs_after_count;
  for (const SurveyedConference& c : survey.pairs) {
    if (!c.within_count && after_count-- <= 0) break;
    conferences.push_back(conference_value(c, false));
  }
  return {{"count",
           {{"text", survey.count_line ? cp437_text(*survey.count_line) : Json(nullptr)},
            {"value", number_or_null(survey.count)}}},
          {"conferences", conferences}};
}

const ConferenceList& list_of(const RunRecord& record, Side side) {
  return side == Side::kLocal ? record.local : record.host;
}

// A conference a finding names, as its list has it: the number line without its surrounding
// blanks and the name line without its trailing blanks, as the message quotes them.
Json named_conference(const FindingConference& c, const RunRecord& record) {
  Json value = {{"side", c.side == Side::kLocal ? "local" : "host"},
                {"value", number_or_null(c.number)},
                {"number", nullptr},
                {"name", nullptr}};
  const std::optional<ConferenceEntry> entry =
      c.number ? ListedConferences(list_of(record, c.side)).find(*c.number) : std::nullopt;
  if (entry) {
    value["number"] = cp437_text(trim_blanks(entry->number_line));
    value["name"] = cp437_text(trim_trailing_blanks(entry->name_line));
  }
  return value;
}

// A finding's fields before its lines: all but "lines" and "message".
Json finding_head(const Finding& finding, const std::string& file_name, const RunRecord& record) {
  Json conferences = Json::array();
  for (const FindingConference& c : finding.named()) {
    conferences.push_back(named_conference(c, record));
  }
  return {{"file", file_name},
          {"line", finding.has_line() ? Json(finding.line) : Json(nullptr)},
          {"kind", std::string(kind_name(finding.kind))},
          {"problem", finding.problem()},
          {"conferences", conferences}};
}

// Writes a finding as one element, in pieces: a paired-twice finding names its lines twice
// (the array and the message), each time as its list hands them over, so that a conference
// paired by millions of lines is never held whole. Its message is the head dumped as a JSON
// string, left open, and the lines, which need no escapes.
class FindingElementWriter {
 public:
  FindingElementWriter(const RunRecord& record, const JsonSink& sink)
      : record_(record), sink_(sink) {
    // Worked out once, not for each of millions of findings.
    for (const FindingFile file :
         {FindingFile::kConfiguration, FindingFile::kLocal, FindingFile::kHost}) {
      file_names_[static_cast<std::size_t>(file)] = finding_file_name({.file = file}, record);
    }
  }

  void write(const StreamedFinding& streamed, std::string_view before) {
    const Finding& finding = streamed.finding;
    Json head = finding_head(finding, file_names_[static_cast<std::size_t>(finding.file)], record_);
    if (finding.kind != FindingKind::kPairedTwice) {
      Json lines = Json::array();
      streamed.lines([&](long line) { lines.push_back(line); });
      head["lines"] = lines;
      head["message"] = cp437_text(finding_message(finding, streamed.text, record_));
      piece_.assign(before).append(dumped(head));
      sink_(piece_);
      return;
    }
    std::string open_head = dumped(head);
    open_head.pop_back();  // the object goes on
    piece_.assign(before).append(open_head).append(",\"lines\":[");
    write_lines(streamed, ",");
    std::string message =
        dumped(cp437_text(paired_twice_head(finding, finding.lines_count, record_)));
    message.pop_back();  // the string goes on
    piece_.append("],\"message\":").append(message);
    write_lines(streamed, ", ");
    piece_.append("\"}");
    sink_(piece_);
  }

 private:
  void write_lines(const StreamedFinding& streamed, std::string_view between) {
    bool first = true;
    streamed.lines([&](long line) {
      if (!first) piece_.append(between);
      first = false;
      piece_.append(std::to_string(line));
      if (piece_.size() < kPiece) return;
      sink_(piece_);
      piece_.clear();
    });
  }

  static constexpr std::size_t kPiece = 1 << 12;
  const RunRecord& record_;
  const JsonSink& sink_;
  std::array<std::string, 3> file_names_;  // by FindingFile
  std::string piece_;
};

Json summary_value(const FindingCounts& findings) {
  Json kinds = Json::object();
  for (std::size_t k = 0; k < kFindingKinds; ++k) {
    const auto kind = static_cast<FindingKind>(k);
    kinds[std::string(kind_name(kind))] = findings.count(kind);
  }
  return {{"lines_checked", findings.lines_checked},
          {"problems", findings.problems()},
          {"notes", findings.notes()},
          {"kinds", kinds}};
}

// Writes the document's pieces in order and keeps the first fault of a second reading.
class DocumentWriter {
 public:
  // A check that could not read the files again as the run read them leaves nothing more to
  // read: its fault is the document's.
  DocumentWriter(const RunRecord& record, FileSystem& files, const JsonSink& sink,
                 std::optional<Fault> check_fault)
      : record_(record), files_(files), sink_(sink), reading_fault_(std::move(check_fault)) {}

  void write(const RunOutcome& outcome, StreamedCheck* check, JsonReportEnd& end) {
    sink_("{\"paths\":" + dumped(paths_value(record_)) + ",\n");
    sink_("\"lists\":{\"local\":" + list_or_null(record_.local_path.opened, record_.local) + ",\n");
    sink_("\"host\":" + list_or_null(record_.host_path.opened, record_.host) + "},\n");
    sink_("\"convert_lines\":");
    write_convert_lines();
    sink_(",\n\"findings\":");
    const std::optional<FindingCounts> counts = write_findings(check);
    sink_(",\n\"summary\":" + (counts ? dumped(summary_value(*counts)) : "null") + ",\n");
    end.status = counts ? check_exit_status(*counts) : outcome.status;
    const Json fault = fault_value(outcome, end);
    sink_("\"status\":" + std::to_string(static_cast<int>(end.status)) + ",\n");
    sink_("\"fault\":" + dumped(fault) + "}\n");
  }

 private:
  // The run's own fault, else a second reading's, which makes a run that went well a fault's.
  Json fault_value(const RunOutcome& outcome, JsonReportEnd& end) const {
    if (!outcome.message.empty()) {
      return {{"note", outcome.message}, {"screen", cp437_text(outcome.screen_text)}};
    }
    if (!reading_fault_) return nullptr;
    end.reading_fault_note = fault_note(*reading_fault_, record_.current_directory);
    if (end.status == ExitStatus::kComplete || end.status == ExitStatus::kProblems) {
      end.status = ExitStatus::kFault;
    }
    return {{"note", end.reading_fault_note}, {"screen", nullptr}};
  }

  std::string list_or_null(const std::string& opened, const ConferenceList& run_read) {
    if (opened.empty() || reading_fault_) return "null";
    try {
      return dumped(list_value(survey_list(files_, opened, run_read.digest)));
    } catch (const Fault& fault) {
      reading_fault_ = fault;
      return "null";
    }
  }

  // One element a line; a fault ends the array where it stands.
  void write_convert_lines() {
    const std::string& opened = record_.config_path.opened;
    if (opened.empty() || reading_fault_) {
      sink_("null");
      return;
    }
    sink_("[");
    ReportRowMaker rows(record_.local.table, record_.host.table);
    bool first = true;
    try {
      survey_configuration(files_, opened, record_.config_digest, [&](const SurveyedLine& line) {
        if (line.verdict.kind == ConvertLineKind::kNearMiss) return;
        sink_(first ? "\n" : ",\n");
        sink_(convert_line_element(line, rows));
        first = false;
      });
    } catch (const Fault& fault) {
      reading_fault_ = fault;
    }
    sink_(first ? "]" : "\n]");
  }

  // The element of one CONVERT line. A configuration of millions of lines makes this the
  // document's hot path, where an object built per line would cost most of the run: the keys
  // are written here and each value is dumped by the library.
  const std::string& convert_line_element(const SurveyedLine& line, ReportRowMaker& rows) {
    const ConversionPair pair = parse_conversion_line(line.text);
    const ReportRow row = rows.make(pair);
    const bool malformed = line.verdict.kind == ConvertLineKind::kMalformed;
    element_.clear();
    element_.append("{\"line\":").append(std::to_string(line.line_number));
    element_.append(",\"text\":").append(dumped(cp437_text(line.text)));
    element_.append(",\"local\":").append(pair.local ? std::to_string(*pair.local) : "null");
    element_.append(",\"host\":").append(pair.host ? std::to_string(*pair.host) : "null");
    element_.append(",\"malformed\":")
        .append(malformed ? dumped(cp437_text(flaw_text(line.verdict, line.text))) : "null");
    element_.append(",\"row\":{\"local_name\":")
        .append(dumped(cp437_text(trim_trailing_blanks(row.local_name))));
    element_.append(",\"local_number\":").append(dumped(cp437_text(row.local_number)));
    element_.append(",\"host_name\":")
        .append(dumped(cp437_text(trim_trailing_blanks(row.host_name))));
    element_.append(",\"host_number\":").append(dumped(cp437_text(row.host_number)));
    element_.append("}}");
    return element_;
  }

  // The findings as the check hands them over, one element a line. A check whose file changes
  // while it reads it ends the array where it stands, with no counts.
  std::optional<FindingCounts> write_findings(StreamedCheck* check) {
    if (check == nullptr) {
      sink_("null");
      return std::nullopt;
    }
    sink_("[");
    FindingElementWriter elements(record_, sink_);
    bool first = true;
    std::optional<FindingCounts> counts;
    try {
      counts = check->hand_over([&](const StreamedFinding& finding) {
        elements.write(finding, first ? "\n" : ",\n");
        first = false;
      });
    } catch (const Fault& fault) {
      if (!reading_fault_) reading_fault_ = fault;
    }
    sink_(first ? "]" : "\n]");
    return counts;
  }

  const RunRecord& record_;
  FileSystem& files_;
  const JsonSink& sink_;
  std::optional<Fault> reading_fault_;
  std::string element_;  // reused from line to line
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
