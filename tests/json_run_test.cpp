// The program run with --json: the document parses, keeps the documented shape, holds every
// CONVERT line and tells how the run ended; the report is that of a run without it. On the
// examples and on each real sample list, with a configuration written for it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "program_run.h"
#include "schema_check.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The schema file is read and parsed at the first call only. Every test then shares that one
// constant object through the reference, so no test can change it for another.
const json& schema() {
  static const json kSchema =
      json::parse(read_file(fs::path(ZAMBRO_SOURCE_DIR) / "doc" / "zambro.schema.json"));
  return kSchema;
}

// The lines of a file that begin with CONVERT, the report's rows, counted from the file.
long convert_lines_in(const std::string& bytes) {
  std::istringstream in(bytes);
  long count = 0;
  // The match is case-sensitive and starts at the first column: of the nine pairing lines in the
  // sample configuration below, "convert=3,3" is not counted and the malformed "CONVERT=1.5,2" is,
  // which gives 8.
  for (std::string line; std::getline(in, line);) count += line.starts_with("CONVERT") ? 1 : 0;
  return count;
}

// The report's rows cut at its columns and trimmed: 1 local name, 30 its number, 40 host name,
// 70 its number.
std::vector<json> report_rows(const std::string& report) {
  std::vector<json> rows;
  std::istringstream in(report);
  // Offsets count from 0 and "to" is one past the field. A row that ends before the field gives an
  // empty string, so rows cut short after their last text still compare. With npos as "to" the
  // length exceeds any row, and substr takes the rest. The CR goes too, since getline removes only
  // the LF.
  const auto field = [](const std::string& line, std::size_t from, std::size_t to) {
    std::string text = from < line.size() ? line.substr(from, to - from) : "";
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
  };
  int line_number = 0;
  for (std::string line; std::getline(in, line);) {
    if (++line_number <= 3) continue;  // the ruled heading
    rows.push_back({{"local_name", field(line, 0, 29)},
                    {"local_number", field(line, 29, 39)},
                    {"host_name", field(line, 39, 69)},
                    {"host_number", field(line, 69, std::string::npos)}});
  }
  return rows;
}

// Runs once with --json and once without, each in a directory of its own with the same files.
struct JsonAndPlain {
  ProgramResult json_run;
  ProgramResult plain_run;
  json document;
  std::string json_report;
  std::string plain_report;
};

// "files" is called once for each directory and must write the same content both times, or the two
// reports could differ for a reason other than --json. The paths go on the command line and the
// input is empty. Output that is not JSON makes json::parse throw, which fails the calling test.
JsonAndPlain run_both(const std::function<void(const ScratchDirectory&)>& files,
                      const std::vector<std::string>& paths) {
  JsonAndPlain both;
  ScratchDirectory with_json;
  ScratchDirectory without;
  files(with_json);
  files(without);
  std::vector<std::string> arguments = {"--json"};
  arguments.insert(arguments.end(), paths.begin(), paths.end());
  both.json_run = run_program(with_json.path(), arguments, "");
  both.plain_run = run_program(without.path(), paths, "");
  both.document = json::parse(both.json_run.out);
  both.json_report = with_json.read("compare.rpt");
  both.plain_report = without.read("compare.rpt");
  return both;
}

TEST(JsonRun, ExamplesGiveTheWholeRunAndTheSameReport) {
  const JsonAndPlain both = run_both([](const ScratchDirectory& work) { copy_examples(work); },
                                     {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"});
  const json& doc = both.document;
  // Comparing with an empty vector, rather than asking for emptiness, makes a failure print the
  // violations themselves.
  EXPECT_EQ(schema_violations(schema(), doc), std::vector<std::string>{});
  // The JSON run exits with 4 because the examples hold problems, three by the summary checked
  // below.
  EXPECT_EQ(both.json_run.exit_status, 4);
  EXPECT_EQ(doc["status"], both.json_run.exit_status);
  EXPECT_EQ(both.json_run.err, "");
  EXPECT_EQ(both.json_report, both.plain_report);
  const long written = convert_lines_in(read_file(fs::path(ZAMBRO_EXAMPLES_DIR) / "RNET.CFG"));
  // Both sizes must hold before the loop, which uses one index for the document's lines and for
  // the report's rows.
  ASSERT_EQ(static_cast<long>(doc["convert_lines"].size()), written);
  const std::vector<json> rows = report_rows(both.plain_report);
  ASSERT_EQ(static_cast<long>(rows.size()), written);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(doc["convert_lines"][i]["row"], rows[i]) << i;
  }
  EXPECT_EQ(doc["summary"]["problems"], 3);
  EXPECT_EQ(doc["findings"].size(), doc["summary"]["problems"].get<std::size_t>() +
                                        doc["summary"]["notes"].get<std::size_t>());
}

// Guards the other tests against a schema check that accepts anything: a valid document is broken
// in three independent places, a missing member, an unknown kind and a string where a number
// stood, and must give exactly three violations.
TEST(JsonRun, TheSchemaCheckFindsABrokenDocument) {
  ScratchDirectory work;
  copy_examples(work);
  json doc =
      json::parse(run_program(work.path(), {"--json"}, "LOCAL.DAT\nHOST.DAT\nRNET.CFG\n").out);
  ASSERT_EQ(schema_violations(schema(), doc), std::vector<std::string>{});
  doc.erase("status");
  doc["findings"][0]["kind"] = "bogus";
  doc["convert_lines"][0]["line"] = "8";
  EXPECT_EQ(schema_violations(schema(), doc).size(), 3u);
}

TEST(JsonRun, TheDocumentedExampleKeepsTheSchema) {
  const std::string page = read_file(fs::path(ZAMBRO_SOURCE_DIR) / "doc" / "json.md");
  const std::size_t begin = page.find("```json\n");
  ASSERT_NE(begin, std::string::npos);
  // The search starts 8 characters on, past the opening fence and its line end; from "begin"
  // itself it would find the opening fence again and leave no text to parse.
  const std::size_t end = page.find("```", begin + 8);
  const json example = json::parse(page.substr(begin + 8, end - begin - 8));
  EXPECT_EQ(schema_violations(schema(), example), std::vector<std::string>{});
}

// A run that stops at the missing host list must still print a valid document. What was never
// reached is null rather than empty, so a reader can tell "not checked" from "nothing found".
TEST(JsonRun, AMissingFileIsTheDocumentsFaultAndStatus) {
  ScratchDirectory work;
  copy_examples(work);
  const ProgramResult result =
      run_program(work.path(), {"--json", "LOCAL.DAT", "NONE.DAT", "RNET.CFG"}, "");
  EXPECT_EQ(result.exit_status, 1);
  const json doc = json::parse(result.out);
  EXPECT_EQ(schema_violations(schema(), doc), std::vector<std::string>{});
  EXPECT_EQ(doc["status"], 1);
  // The fault's note and the line on standard error must be the same text, apart from the
  // program's name and the line end.
  EXPECT_EQ("zambro: " + doc["fault"]["note"].get<std::string>() + "\n", result.err);
  EXPECT_TRUE(doc["lists"]["host"].is_null());
  EXPECT_TRUE(doc["findings"].is_null());
}

// Each real list as both the local and the host list, with a configuration that pairs the
// numbers such lists use, one malformed line and a near miss among them.
class JsonOnSample : public testing::TestWithParam<const char*> {};

TEST_P(JsonOnSample, ParsesHoldsEveryConvertLineAndKeepsTheReport) {
  const fs::path sample = fs::path(ZAMBRO_SAMPLES_DIR) / GetParam();
  // Each sample is looked for by itself, so one that is absent skips its own case and no other.
  if (!fs::exists(sample)) GTEST_SKIP() << "no " << sample;
  // The order matters: counted from 0 among the lines that begin with CONVERT, the malformed one
  // is number 6, the index used below.
  const std::string configuration =
      "; written for the sample\r\nCONVERT=0,0\r\nCONVERT=1,1\r\nCONVERT=2,2\r\n"
      "CONVERT=5,5\r\nCONVERT=2001,2001\r\nCONVERT=2006,2006\r\nCONVERT=1.5,2\r\n"
      "convert=3,3\r\nCONVERT=65535,65535\r\n";
  const JsonAndPlain both = run_both(
      [&](const ScratchDirectory& work) {
        work.write("CONTROL.DAT", read_file(sample));
        work.write("RNET.CFG", configuration);
      },
      {"CONTROL.DAT", "CONTROL.DAT", "RNET.CFG"});
  const json& doc = both.document;
  EXPECT_EQ(schema_violations(schema(), doc), std::vector<std::string>{});
  EXPECT_EQ(doc["status"], both.json_run.exit_status);
  EXPECT_EQ(both.json_report, both.plain_report);
  // Some lists cannot be read to their end. The plain run decides which expectations apply: a
  // finished comparison, or a fault that both runs must end with alike.
  const bool complete = both.plain_run.exit_status == 0;
  if (complete) {
    // The plain run gives 0 even when pairings are wrong; only the JSON run turns problems into 4,
    // so both values are right here.
    EXPECT_EQ(both.json_run.exit_status == 0 || both.json_run.exit_status == 4, true);
    EXPECT_EQ(static_cast<long>(doc["convert_lines"].size()), convert_lines_in(configuration));
    EXPECT_FALSE(doc["convert_lines"][6]["malformed"].is_null());
  } else {
    EXPECT_EQ(both.json_run.exit_status, both.plain_run.exit_status);
    EXPECT_FALSE(doc["fault"].is_null());
  }
  for (const char* side : {"local", "host"}) {
    const json& list = doc["lists"][side];
    // A null list was not read, and has no conferences to count.
    if (list.is_null()) continue;
    long firsts = 0;
    for (const json& c : list["conferences"]) firsts += c["first"].get<bool>() ? 1 : 0;
    // A list with conferences marks exactly one as its first; an empty list marks none.
    EXPECT_EQ(firsts, list["conferences"].empty() ? 0 : 1) << side;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, JsonOnSample,
    testing::Values("pcboard-one-conference-cp437.dat", "pyqwk-lf-five-conferences.dat",
                    "vision3-testbbs-long-name.dat", "vision3-two-conferences.dat",
                    "dove-net-numbers-above-1000.dat", "example-lf-no-final-newline.dat",
                    "qwkgen-demo1-no-numbers.dat", "qwkgen-ansi-demo-no-numbers.dat",
                    "qwkgen-multicnf-no-numbers.dat"),
    [](const auto& test) {
      // GoogleTest allows only letters, digits and underscores in a case name, so
      // "vision3-two-conferences.dat" becomes "vision3_two_conferences_dat".
      std::string name = test.param;
      std::replace_if(
          name.begin(), name.end(),
          [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      return name;
    });

}  // namespace
}  // namespace zambro::e2e
