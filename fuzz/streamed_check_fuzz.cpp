// Whatever the lists and the configuration hold, the streamed check writes what the collected
// check finds, line for line, and both its outputs are sound: the text is well-formed UTF-8 with
// one finding a line and no control character but the line ends; the JSON document parses,
// holds one finding a line, as many as the text has, each with the text line's message.
//
// The inputs are small lists and configurations built from the fuzz bytes with the test
// builders: names of any bytes (but the line ends and Ctrl-Z, which would make other lines),
// numbers plain and not, counts that lie, numbers listed twice, CONVERT lines well-formed,
// malformed and nearly so, and the paired-twice lists' budget from none to plenty.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/check/streamed_check.h"
#include "app/output/check_text.h"
#include "app/output/json_report.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "testing/completed_run.h"
#include "testing/configuration_builder.h"
#include "testing/control_file_builder.h"
#include "testing/reference/collected_check.h"
#include "testing/reference/collected_check_text.h"
#include "text/fault.h"
#include "text/utf8_lead.h"

namespace {

using namespace zambro;
using Json = nlohmann::json;

constexpr std::string_view kNumberForms[] = {"", " ", "0", ".5", "x", "&H", "1e1", "-"};

// A short text of any bytes but those that end a line or the file.
std::string text_from(FuzzInput& input, std::size_t most) {
  std::string text(input.take(input.byte() % (most + 1)));
  for (char& c : text) {
    if (c == '\r' || c == '\n' || c == '\x1a') c = '.';
  }
  return text;
}

// A number line: mostly a plain number of a few values, so that numbers meet and repeat.
std::string number_line(FuzzInput& input, int base) {
  const int value = base + input.in_range(0, 9);
  switch (input.in_range(0, 7)) {
    case 0:
      return " " + std::to_string(value) + " ";
    case 1:
      return std::to_string(value) + std::string(kNumberForms[input.in_range(0, 7)]);
    case 2:
      return text_from(input, 6);
    default:
      return std::to_string(value);
  }
}

std::string list_from(FuzzInput& input, int base) {
  ControlFileBuilder builder;
  const int conferences = input.in_range(1, 10);
  for (int i = 0; i < conferences; ++i) {
    builder.conference(number_line(input, base), text_from(input, 70));
  }
  // A count that lies, by at most one more than the file holds: the run reads the closing
  // lines as that conference.
  if (input.byte() % 3 == 0) {
    const int count = input.in_range(0, conferences);
    builder.count(input.byte() % 4 == 0 ? text_from(input, 4) + std::to_string(count)
                                        : std::to_string(count));
  }
  return builder.bytes();
}

std::string configuration_from(FuzzInput& input) {
  ConfigurationBuilder builder;
  const int lines = input.in_range(0, 30);
  for (int i = 0; i < lines; ++i) {
    const std::string local = number_line(input, 0);
    const std::string host = number_line(input, 100);
    switch (input.in_range(0, 7)) {
      case 0:
        builder.line(text_from(input, 20));
        break;
      case 1:
        builder.line("convert=" + local + "," + host);
        break;
      case 2:
        builder.convert_without_host(local);
        break;
      case 3:
        builder.convert(local, host, text_from(input, 8));
        break;
      case 4:
        builder.line("CONVERT" + text_from(input, 12));
        break;
      default:
        builder.convert(local, host);
        break;
    }
  }
  return builder.bytes();
}

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8Lead> lead = utf8_lead(static_cast<std::uint8_t>(text[at]));
    if (!lead) return false;
    const auto continuation = static_cast<std::size_t>(lead->continuation_bytes);
    if (text.size() - at <= continuation) return false;
    for (std::size_t k = 1; k <= continuation; ++k) {
      const auto byte = static_cast<std::uint8_t>(text[at + k]);
      if (byte < (k == 1 ? lead->second_low : 0x80) || byte > (k == 1 ? lead->second_high : 0xBF)) {
        return false;
      }
    }
    at += continuation + 1;
  }
  return true;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    FUZZ_CHECK(end != std::string::npos);  // every line ends
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The check's text as the program writes it, and how many findings it handed over.
std::string streamed_text(CompletedRun& run, std::size_t budget, long& handed_over) {
  std::string text;
  const CheckLineSink to_text = [&](std::string_view piece) { text.append(piece); };
  CheckLineWriter lines(run.record(), to_text);
  const FindingCounts counts = stream_check(
      run.record(), run.files(),
      [&](const StreamedFinding& finding) {
        ++handed_over;
        lines.write(finding);
      },
      budget);
  return text.append(summary_line(counts)).append("\n");
}

void check_text(const std::string& text, long findings) {
  FUZZ_CHECK(is_utf8(text));
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    FUZZ_CHECK(c == '\n' || (byte >= 0x20 && byte != 0x7F));
  }
  const std::vector<std::string> lines = lines_of(text);
  FUZZ_CHECK(static_cast<long>(lines.size()) == findings + 1);  // and the summary
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    FUZZ_CHECK(line.starts_with("C.CFG:") || line.starts_with("L.DAT:") ||
               line.starts_with("H.DAT:"));
  }
  FUZZ_CHECK(lines.back().starts_with("zambro: "));
}

// The text line's message: what follows "FILE:LINE: " and "note: ".
std::string message_of(const std::string& line) {
  std::size_t at = line.find(": ") + 2;
  if (line.compare(at, 6, "note: ") == 0) at += 6;
  return line.substr(at);
}

void check_json(CompletedRun& run, const std::vector<std::string>& text_lines) {
  std::string document;
  write_json_report(run.record(), RunOutcome{}, run.files(),
                    [&](std::string_view piece) { document.append(piece); });
  FUZZ_CHECK(is_utf8(document));
  Json doc;
  try {
    doc = Json::parse(document);
  } catch (const Json::exception&) {
    FUZZ_FAIL("the document does not parse");
  }
  const Json& findings = doc["findings"];
  FUZZ_CHECK(findings.size() + 1 == text_lines.size());
  // One finding a line: each line of the findings' array is one element, as the text has it.
  const std::size_t begin = document.find("\"findings\":[") + 12;
  const std::size_t end = document.find("\"summary\":");
  const std::vector<std::string> lines = lines_of(document.substr(begin, end - begin));
  FUZZ_CHECK(lines.size() == (findings.empty() ? 1 : findings.size() + 2));
  for (std::size_t i = 0; i < findings.size(); ++i) {
    std::string element = lines[i + 1];
    if (element.ends_with(",")) element.pop_back();
    FUZZ_CHECK(Json::parse(element) == findings[i]);
    FUZZ_CHECK(findings[i]["message"] == message_of(text_lines[i]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::size_t budgets[] = {0, 300, kLineListBudget};
  const std::size_t budget = budgets[input.in_range(0, 2)];
  CheckInputs inputs;
  inputs.local = list_from(input, 0);
  inputs.host = list_from(input, 100);
  inputs.configuration = configuration_from(input);
  std::optional<CompletedRun> run;
  try {
    run.emplace(inputs);
  } catch (const Fault&) {
    return 0;  // a run that faults has no check
  }
  long handed_over = 0;
  const std::string text = streamed_text(*run, budget, handed_over);
  check_text(text, handed_over);
  // What the collected check writes.
  std::string collected;
  write_check_text(check_run(run->record(), run->files()), run->record(),
                   [&](std::string_view line) { collected.append(line).append("\n"); });
  FUZZ_CHECK(text == collected);
  check_json(*run, lines_of(text));
  return 0;
}
