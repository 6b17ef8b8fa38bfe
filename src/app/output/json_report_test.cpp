/*
 * Checks the JSON report by running the main sequence on small made-up files, writing the document
 * from the record and outcome the run leaves, and comparing its parsed form or its raw text with
 * what those files should give. Most tests share a fixture whose run helper does all of this in
 * one call and keeps the outcome, the end state and the text for the test to look at. Tests that
 * need a file to fail between the run and the writing do the same steps by hand, since the writer
 * reads the files a second time. The last test has no fixed files: it compares the findings with a
 * reference check that collects them, over random inputs.
 */
#include "app/output/json_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/check/pairing_check.h"
#include "app/check/suggestions.h"
#include "app/output/finding_text.h"
#include "app/output/stderr_note.h"
#include "testing/completed_run.h"
#include "testing/configuration_builder.h"
#include "testing/control_file_builder.h"
#include "testing/reference/collected_check.h"
#include "testing/reference/collected_check_text.h"
#include "testing/report_fixture.h"
#include "testing/scripted_keys.h"
#include "text/cp437.h"

namespace zambro {
namespace {

using nlohmann::json;

// A run on small lists: the local list's first conference is networked, one of its names
// carries code page 437 bytes, the host list holds a name line in place of a number line; the
// configuration holds a comment, a near miss and a malformed line among its pairings.
struct JsonRun : testing::Test, ReportFixture {
  // The tests name fixed line numbers and array positions of these three files, so a conference or
  // a line added here shifts what they expect.
  JsonRun() {
    // Four conferences give a count line of "3", as the first one stands outside the count. The
    // blanks around " 2 " and the bytes 0x82 and 0x01 are there to show what the document trims,
    // keeps or converts.
    files.add_file(
        "LOCAL.DAT",
        ControlFileBuilder(
            {{"1", "General Mess"}, {" 2 ", "H\x82lp \x01"}, {"3", "Fishing"}, {"4", "Unpaired"}})
            .bytes());
    // Host 102 has the same name as local 2, and host 101 the same as local 1. "No number" takes a
    // number line's place, so that entry has no value but is still a conference of the list.
    files.add_file("HOST.DAT", ControlFileBuilder({{"0", "Main Board"},
                                                   {"101", "General Mess"},
                                                   {"102", "H\x82lp \x01"},
                                                   {"No number", "Stray"},
                                                   {"103", "Fishing & Boats"}})
                                   .bytes());
    files.add_file("RNET.CFG", ConfigurationBuilder()
                                   .line("; pairings")
                                   .convert(1, 101)
                                   .convert("2", "102", "help")
                                   .line("convert=3,103")
                                   .convert("1.5", "103")
                                   .convert(9, 109)
                                   .bytes());
  }

  // Runs with the typed (or given) paths and writes the document as the sink gets it.
  json run(std::string_view typed, GivenPaths given = {}) {
    // The function needs its namespace here, because the variable of the same name already hides
    // it in its own initializer.
    ScriptedKeys keys(zambro::keys(typed));
    RunServices services{screen, keys, files, channels};
    MainSequence sequence(services, record, std::move(given));
    outcome = run_through(sequence, services);
    // The note has to be set before the document is written: the writer takes the fault's note
    // from the message, and an empty message with no fault of a second reading makes "fault" null.
    outcome.message = run_note(outcome, files);
    // The sink gets views, so each piece is copied into a string of its own.
    end = write_json_report(record, outcome, files,
                            [&](std::string_view piece) { pieces.emplace_back(piece); });
    // The text is appended, never replaced, so a test that runs twice must clear both pieces and
    // document in between. It must also reset the record, which the sequence fills.
    for (const std::string& piece : pieces) document += piece;
    // The parser throws on text that is not one whole JSON value or not valid UTF-8, so each run
    // through here also tests the document's form.
    return json::parse(document);
  }
  // The host and configuration names are typed in small letters, so that the name as typed and the
  // name as opened differ.
  json complete_run() { return run("LOCAL.DAT{Enter}host.dat{Enter}rnet.cfg{Enter}"); }

  RunOutcome outcome;
  JsonReportEnd end;
  std::vector<std::string> pieces;
  // Kept beside the parsed value because parsing loses the line breaks, the escapes and the order
  // of the keys, which some tests look at.
  std::string document;
};

TEST_F(JsonRun, NamesEachPathAsTypedAndAsOpened) {
  const json doc = complete_run();
  // The whole object is compared, so this also shows that a plain file gets no "member" key.
  // "given" is false because the name was typed at the prompt.
  EXPECT_EQ(doc["paths"]["host"],
            json({{"name", "host.dat"}, {"given", false}, {"opened", "HOST.DAT"}}));
  EXPECT_EQ(doc["paths"]["configuration"]["opened"], "RNET.CFG");
  EXPECT_EQ(doc["paths"]["report"],
            json({{"name", "compare.rpt"}, {"given", false}, {"opened", "compare.rpt"}}));
}

TEST_F(JsonRun, HoldsBothListsWithTheFirstConferenceFlagged) {
  const json doc = complete_run();
  const json& local = doc["lists"]["local"];
  // The count's text and value are both 3 while four conferences follow, as the first is not
  // counted.
  EXPECT_EQ(local["count"], json({{"text", "3"}, {"value", 3}}));
  ASSERT_EQ(local["conferences"].size(), 4u);
  // The first conference is outside the count, so within_count is false; the writer's loop goes on
  // past it because of its "first" flag.
  EXPECT_EQ(local["conferences"][0], json({{"line", 12},
                                           {"number", "1"},
                                           {"value", 1},
                                           {"name", "General Mess"},
                                           {"first", true},
                                           {"within_count", false}}));
  // The number as read, blanks and all; the name's code page 437 bytes as their glyphs.
  EXPECT_EQ(local["conferences"][1]["number"], " 2 ");
  EXPECT_EQ(local["conferences"][1]["name"], "H\u00e9lp \u263a");
  EXPECT_EQ(local["conferences"][1]["line"], 14);
  EXPECT_EQ(local["conferences"][1]["within_count"], true);
  // A number line that holds no number gives a null value but does not end the list: the entry
  // lies within the count, and 103 still follows it.
  const json& stray = doc["lists"]["host"]["conferences"][3];
  EXPECT_EQ(stray["number"], "No number");
  EXPECT_TRUE(stray["value"].is_null());
}

TEST_F(JsonRun, HoldsEveryConvertLineWithItsReportRow) {
  const json doc = complete_run();
  const json& lines = doc["convert_lines"];
  ASSERT_EQ(lines.size(), 4u);  // the comment and the near miss make no row
  // The row differs from the list on purpose: the list keeps the number line " 2 " as read, while
  // the report's half has "2". The text is the whole line with its comment.
  EXPECT_EQ(lines[1], json({{"line", 3},
                            {"text", "CONVERT=2,102;help"},
                            {"local", 2},
                            {"host", 102},
                            {"malformed", nullptr},
                            {"row",
                             {{"local_name", "H\u00e9lp \u263a"},
                              {"local_number", "2"},
                              {"host_name", "H\u00e9lp \u263a"},
                              {"host_number", "102"}}}}));
  // The report reads "1.5" as local 2; the line is malformed all the same.
  EXPECT_EQ(lines[2]["local"], 2);
  // The reason quotes the number as the file has it, not the 2 it was read as.
  EXPECT_NE(lines[2]["malformed"].get<std::string>().find("\"1.5\""), std::string::npos);
  // The first conference is left out of the report's row.
  EXPECT_EQ(lines[0]["row"]["local_name"], "");
  // Neither list holds 9 or 109, so both halves of the row are empty. They are empty strings and
  // not null, since the row itself exists.
  EXPECT_EQ(
      lines[3]["row"],
      json({{"local_name", ""}, {"local_number", ""}, {"host_name", ""}, {"host_number", ""}}));
  // Each CONVERT line stands on a line of its own.
  int element_lines = 0;
  // Walks the raw text line by line. On a last line without a line break find gives npos, which
  // the minimum brings down to the document's size; the step past line_end then ends the loop.
  for (std::size_t at = 0; at < document.size();) {
    const std::size_t line_end = std::min(document.find('\n', at), document.size());
    const std::string_view line = std::string_view(document).substr(at, line_end - at);
    if (line.find("\"text\":\"CONVERT") != std::string_view::npos) {
      ++element_lines;
      // The first and last match at the same place mean that no second element shares the line.
      EXPECT_EQ(line.find("\"text\":\"CONVERT"), line.rfind("\"text\":\"CONVERT"));
      // The element opens its line with no indent before it; the eight characters compared are the
      // brace and the key with its colon.
      EXPECT_EQ(line.substr(0, 8), "{\"line\":");
    }
    at = line_end + 1;
  }
  EXPECT_EQ(element_lines, 4);
}

TEST_F(JsonRun, HoldsTheFindingsTheirCountsAndTheCheckStatus) {
  const json doc = complete_run();
  const json& findings = doc["findings"];
  ASSERT_FALSE(findings.empty());
  // A finding that is not met leaves its variable null, and the comparisons with real values below
  // then fail.
  json not_listed;
  json unpaired;
  json near_miss;
  for (const json& finding : findings) {
    // The line is part of the test so that the finding of the pairing 9 with 109 is taken,
    // whatever other pairings are reported as not listed.
    if (finding["kind"] == "not-listed" && finding["line"] == 6) not_listed = finding;
    if (finding["kind"] == "unpaired" && finding["file"] == "LOCAL.DAT") unpaired = finding;
    if (finding["kind"] == "near-miss") near_miss = finding;
  }
  EXPECT_EQ(not_listed["file"], "RNET.CFG");
  EXPECT_EQ(not_listed["problem"], true);
  // A conference its list does not hold keeps the value the pairing gave, while its number and
  // name, which come from the list, are null.
  EXPECT_EQ(not_listed["conferences"],
            json::parse(R"([{"side":"local","value":9,"number":null,"name":null},
                            {"side":"host","value":109,"number":null,"name":null}])"));
  EXPECT_EQ(not_listed["message"], "local 9 paired with host 109: local and host not listed");
  // An unpaired conference belongs to no line of the configuration, so its line is null; it is a
  // note and not a problem.
  EXPECT_TRUE(unpaired["line"].is_null());
  EXPECT_EQ(unpaired["problem"], false);
  EXPECT_EQ(unpaired["conferences"][0]["name"], "Unpaired");
  EXPECT_EQ(unpaired["lines"], json::array());
  EXPECT_EQ(near_miss, json({{"file", "RNET.CFG"},
                             {"line", 4},
                             {"kind", "near-miss"},
                             {"problem", true},
                             {"conferences", json::array()},
                             {"lines", json::array()},
                             {"message",
                              "convert=3,103: CONVERT in another case, so compare.rpt leaves the "
                              "line out"}}));

  const json& summary = doc["summary"];
  // Each finding is counted under one kind, so the kinds add up to the number of elements, and so
  // do problems and notes together. A kind without findings still has its key, with 0, which is
  // why the number of keys is fixed.
  long total = 0;
  for (const auto& [kind, count] : summary["kinds"].items()) total += count.get<long>();
  EXPECT_EQ(summary["kinds"].size(), kFindingKinds);
  EXPECT_EQ(summary["kinds"]["near-miss"], 1);
  EXPECT_EQ(total, static_cast<long>(findings.size()));
  EXPECT_EQ(summary["problems"].get<long>() + summary["notes"].get<long>(), total);
  // The run itself completed; the status comes from the check's counts, which hold problems.
  EXPECT_EQ(doc["status"], 4);
  EXPECT_EQ(end.status, ExitStatus::kProblems);
  EXPECT_TRUE(doc["fault"].is_null());
}

// The fixture's lists leave nothing unambiguous to propose beside its lines (its near miss pairs a
// host conference that a malformed line names), but one pairing: 2 with 102, of the same name.
TEST_F(JsonRun, HoldsTheChangesItProposes) {
  // An empty array, not null: the check handed over all its findings and there was nothing to
  // propose.
  EXPECT_EQ(complete_run()["suggestions"], json::array());

  const json local_2 = {
      {"side", "local"}, {"value", 2}, {"number", "2"}, {"name", "H\u00e9lp \u263a"}};
  const json host_102 = {
      {"side", "host"}, {"value", 102}, {"number", "102"}, {"name", "H\u00e9lp \u263a"}};
  // Runs again on another configuration with the same two lists. The record, the pieces and the
  // text of the run before must go first, or the new document would be appended to the old one.
  const auto run_on = [&](const std::string& configuration) {
    files.add_file("RNET.CFG", configuration);
    record = RunRecord();
    pieces.clear();
    document.clear();
    return complete_run();
  };
  const json renumbered = run_on(ConfigurationBuilder().line("  convert=2,101 ; help").bytes());
  EXPECT_EQ(renumbered["suggestions"],
            json::array(
                {{{"action", "replace"},
                  {"line", 1},
                  {"old", "  convert=2,101 ; help"},
                  {"new", "CONVERT=2,102 ; help"},
                  {"local", local_2},
                  {"host", host_102},
                  {"old_host",
                   {{"side", "host"}, {"value", 101}, {"number", "101"}, {"name", "General Mess"}}},
                  {"reason",
                   "\"convert\" in capitals at the start of the line, so that the report "
                   "reads it; host 101 \"General Mess\" -> 102 \"H\u00e9lp \u263a\", the "
                   "host conference of the local name"}}}));
  // Suggestions, too, begin on lines of their own.
  EXPECT_NE(document.find("\n{\"action\":\"replace\""), std::string::npos);

  const json added = run_on(ConfigurationBuilder().convert(3, 103).bytes());
  // With 3 paired to 103, the pair 2 and 102 is the one proposed. Local 1 and host 101 share a
  // name as well, but local 1 is the first conference and no line is proposed for it.
  ASSERT_EQ(added["suggestions"].size(), 1u);
  EXPECT_EQ(added["suggestions"][0]["action"], "add");
  EXPECT_TRUE(added["suggestions"][0]["line"].is_null());
  EXPECT_TRUE(added["suggestions"][0]["old"].is_null());
  EXPECT_EQ(added["suggestions"][0]["new"], "CONVERT=2,102");
  EXPECT_EQ(added["suggestions"][0]["local"], local_2);
  EXPECT_TRUE(added["suggestions"][0]["old_host"].is_null());
}

TEST_F(JsonRun, AFaultRunGivesItsFaultAndNullsForWhatItNeverReached) {
  // The count says 5, but after the first conference and "One" there is just the lone line "2",
  // with no name line after it, so the run faults in this list before it opens the configuration.
  files.add_file(
      "SHORT.DAT",
      ControlFileBuilder({{"0", "Main"}, {"1", "One"}}).count("5").closing_lines({"2"}).bytes());
  const json doc = run("LOCAL.DAT{Enter}SHORT.DAT{Enter}RNET.CFG{Enter}");
  EXPECT_EQ(doc["status"], 2);
  EXPECT_EQ(doc["fault"]["note"], outcome.message);
  EXPECT_NE(doc["fault"]["screen"].get<std::string>().find("in module CTLCHECK"),
            std::string::npos);
  EXPECT_FALSE(doc["lists"]["local"].is_null());
  // The list that faulted is shown as its file holds it.
  EXPECT_EQ(doc["paths"]["host"]["opened"], "SHORT.DAT");
  EXPECT_EQ(doc["lists"]["host"]["count"]["value"], 5);
  // The second reading ends at the same place without a fault of its own: the lone "2" makes no
  // conference.
  EXPECT_EQ(doc["lists"]["host"]["conferences"].size(), 2u);
  EXPECT_TRUE(doc["paths"]["configuration"]["opened"].is_null());
  // The configuration was never opened, and the check is built only after a complete run; the
  // summary and the suggestions depend on the check's counts.
  for (const char* never : {"convert_lines", "findings", "summary", "suggestions"}) {
    EXPECT_TRUE(doc[never].is_null()) << never;
  }
}

TEST_F(JsonRun, AMissingFileGivesTheNoteAndTheScreensWords) {
  const json doc = run("MISSING.DAT{Enter}HOST.DAT{Enter}RNET.CFG{Enter}");
  EXPECT_EQ(doc["status"], 1);
  // The note and the screen's words are separate texts, so both are compared in full.
  EXPECT_EQ(doc["fault"],
            json({{"note", "MISSING.DAT: not found"}, {"screen", "File:MISSING.DAT not found"}}));
  EXPECT_TRUE(doc["lists"]["local"].is_null());
  EXPECT_TRUE(doc["paths"]["local"]["opened"].is_null());
}

// A break has no fault to tell; the end of the input is told as the screen and the note say it.
TEST_F(JsonRun, ABreakAndTheInputsEndKeepTheRunsStatus) {
  const json broken = run("LOCAL.DAT{Enter}HO{Break}");
  EXPECT_EQ(broken["status"], 3);
  // The break leaves the outcome without a message, and that, not the status, decides whether
  // "fault" is null.
  EXPECT_TRUE(broken["fault"].is_null());
  EXPECT_TRUE(broken["findings"].is_null());

  record = RunRecord();
  pieces.clear();
  document.clear();
  const json ended = run("LOCAL.DAT{Enter}");
  EXPECT_EQ(ended["status"], 3);
  EXPECT_EQ(ended["fault"], json({{"note", "Input ended before all paths were entered"},
                                  {"screen", "Input ended before all paths were entered"}}));
  // The path was typed, but the input ended before the others were, and the file had not been
  // opened.
  EXPECT_TRUE(ended["paths"]["local"]["opened"].is_null());
}

TEST_F(JsonRun, ASecondReadingThatFaultsKeepsTheDocumentWhole) {
  // The steps of run are written out here because the file must open during the run and fail after
  // it, before the document is written.
  ScriptedKeys keys(zambro::keys("LOCAL.DAT{Enter}HOST.DAT{Enter}RNET.CFG{Enter}"));
  RunServices services{screen, keys, files, channels};
  MainSequence sequence(services, record);
  outcome = run_through(sequence, services);
  outcome.message = run_note(outcome, files);
  ASSERT_EQ(outcome.status, ExitStatus::kComplete);
  // The check opens the configuration again before the document begins, so its fault is known from
  // the start. The parts that would read a file again are then null, and the complete run's status
  // becomes a fault's.
  files.fail_open("RNET.CFG", "Permission denied");
  std::string text;
  end = write_json_report(record, outcome, files, [&](std::string_view piece) { text += piece; });
  const json doc = json::parse(text);
  EXPECT_EQ(doc["status"], 2);
  EXPECT_EQ(end.status, ExitStatus::kFault);
  EXPECT_TRUE(doc["convert_lines"].is_null());
  EXPECT_TRUE(doc["findings"].is_null());
  EXPECT_EQ(doc["fault"]["note"], end.reading_fault_note);
  EXPECT_NE(end.reading_fault_note.find("RNET.CFG"), std::string::npos);
}

// The lists are written as they are read: one whose reading faults ends where it stands, and
// the document stays whole.
TEST_F(JsonRun, AListWhoseReadingFaultsEndsWhereItStands) {
  // A bad stretch clear of the bytes at either end that tell whether the list is a packet, so
  // that the reading of its lines meets it.
  const std::string long_line(5000, 'B');
  // Twenty lines of 5000 bytes put about 100,000 bytes behind the conferences, and the long BBS
  // name puts 5000 before them.
  const std::vector<std::string> closing(20, long_line);
  files.add_file("HOST.DAT", ControlFileBuilder({{"0", "Main Board"},
                                                 {"101", "General Mess"},
                                                 {"102", "H\x82lp \x01"},
                                                 {"No number", "Stray"},
                                                 {"103", "Fishing & Boats"}})
                                 .bbs_name(long_line)
                                 .closing_lines(closing)
                                 .bytes());
  // The configuration is missing so that the run does not complete and no check is built. A fault
  // met by the check would be known before the lists are written and would leave them both null,
  // whereas here the writing of the host list meets it first.
  ScriptedKeys keys(zambro::keys("LOCAL.DAT{Enter}HOST.DAT{Enter}MISSING.CFG{Enter}"));
  RunServices services{screen, keys, files, channels};
  MainSequence sequence(services, record);
  outcome = run_through(sequence, services);
  outcome.message = run_note(outcome, files);
  ASSERT_EQ(outcome.status, ExitStatus::kMissingFile);
  const std::string host = files.contents("HOST.DAT").value();
  // The failing place is found from the content, at the start of the fourth conference's number
  // line, so it stays right when the lines before it change.
  files.fail_read_of("HOST.DAT", "Device I/O error", host.find("No number"), 1);
  std::string text;
  end = write_json_report(record, outcome, files, [&](std::string_view piece) { text += piece; });
  const json doc = json::parse(text);
  const json& conferences = doc["lists"]["host"]["conferences"];
  ASSERT_EQ(conferences.size(), 3u);  // the first, 101 and 102: those before the fault
  EXPECT_EQ(conferences[2]["value"], 102);
  // The local list is written before the host list, so the fault comes too late to shorten it.
  EXPECT_EQ(doc["lists"]["local"]["conferences"].size(), 4u);
  // The run's own fault is the one told.
  EXPECT_EQ(doc["status"], 1);
  // The outcome has a message of its own, so the second reading's fault changes neither the status
  // nor the note; it shows only in the shortened list.
  EXPECT_EQ(doc["fault"]["note"], outcome.message);
}

TEST_F(JsonRun, EscapesControlCharactersAndReplacesBytesThatAreNotUtf8) {
  files.add_file("tab\there\x01.cfg", ConfigurationBuilder().convert(1, 101).bytes());
  // All three paths are given, so no keys are needed.
  const json doc = run("", GivenPaths{{"LOCAL.DAT", "HOST.DAT", "tab\there\x01.cfg"}});
  EXPECT_EQ(doc["paths"]["configuration"]["name"], "tab\there\x01.cfg");
  EXPECT_EQ(doc["paths"]["configuration"]["given"], true);
  EXPECT_NE(document.find(R"("tab\there\u0001.cfg")"), std::string::npos);
  // Line breaks between elements are the one control character allowed in the raw text. The cast
  // matters where char is signed, as the bytes of UTF-8 above 0x7F would otherwise be negative and
  // count as below 0x20.
  for (const char c : document) EXPECT_FALSE(c != '\n' && static_cast<unsigned char>(c) < 0x20);

  // No run takes place here: the record holds just a name and the outcome is made by hand. Nothing
  // was opened, so the writer reads no file.
  record = RunRecord();
  record.local_path.name = PathName::given("caf\xe9.dat");
  std::string text;
  write_json_report(record,
                    {.status = ExitStatus::kMissingFile,
                     .message = "caf\xe9.dat: not found",
                     .screen_text = "File:caf?.dat"},
                    files, [&](std::string_view piece) { text += piece; });
  const json missing = json::parse(text);
  // The byte 0xE9 followed by a dot is not valid UTF-8, so it becomes U+FFFD in the name and in
  // the note alike.
  EXPECT_EQ(missing["paths"]["local"]["name"], "caf\ufffd.dat");
  EXPECT_EQ(missing["fault"]["note"], "caf\ufffd.dat: not found");
}

// Over random inputs with every kind of finding, the document's findings say what the collected
// check's findings say, in their order, each element in the bytes the JSON library writes it in:
// a paired-twice finding, whose lines are written piece by piece, too.
TEST(JsonFindings, SayWhatTheCollectedFindingsSayInTheLibrarysBytes) {
  using OrderedJson = nlohmann::ordered_json;
  // The seed fixes the inputs and is named in the trace, so a failing case can be run again by
  // itself.
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    CompletedRun run(random_check_inputs(seed));
    const RunRecord& record = run.record();
    const CheckFindings findings = check_run(record, run.files());
    std::string document;
    // The default outcome must stand for a complete run without a message, since the check is
    // built for no other status.
    const JsonReportEnd end = write_json_report(record, RunOutcome{}, run.files(),
                                                [&](std::string_view piece) { document += piece; });
    // The ordered type keeps the keys as the document has them; the plain one would sort them, and
    // the bytes written back below would not match.
    const OrderedJson doc = OrderedJson::parse(document);
    const OrderedJson& elements = doc["findings"];
    // The loop uses one index for both sequences, so their sizes must agree before it starts.
    ASSERT_EQ(elements.size(), findings.all().size());
    std::string section = "\"findings\":[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const Finding& finding = findings.all()[i];
      const OrderedJson& element = elements[i];
      EXPECT_EQ(element["file"], finding_file_name(finding, record));
      EXPECT_EQ(element["line"], finding.has_line() ? OrderedJson(finding.line) : nullptr);
      EXPECT_EQ(element["kind"], kind_name(finding.kind));
      const std::span<const long> lines = findings.lines_of(finding);
      EXPECT_EQ(element["lines"], OrderedJson(std::vector<long>(lines.begin(), lines.end())));
      // The reference message is code page 437 and is converted whole, while the writer converts a
      // paired-twice message part by part; both must give the same text.
      EXPECT_EQ(element["message"], cp437::to_utf8(finding_message(finding, findings, record)));
      // Rebuilds the section as the document should hold it, from the library's compact form of
      // each element. Two elements a and b give the opening bracket, a line with a and a comma, a
      // line with b, then the closing bracket on its own line.
      section.append(i == 0 ? "\n" : ",\n")
          .append(element.dump(-1, ' ', false, OrderedJson::error_handler_t::replace));
    }
    // Without findings the brackets close at once, with no line break between them. The key that
    // follows is included so that the match covers the whole section and nothing can stand between
    // the last element and the summary.
    section.append(elements.empty() ? "]" : "\n]").append(",\n\"summary\":");
    EXPECT_NE(document.find(section), std::string::npos);
    EXPECT_EQ(doc["summary"]["problems"], findings.problems());
    EXPECT_EQ(doc["summary"]["notes"], findings.notes());
    EXPECT_EQ(end.status, check_exit_status(findings));
    EXPECT_EQ(doc["suggestions"].size(), make_suggestions(record, run.files()).size());
  }
}

}  // namespace
}  // namespace zambro
