/*
 * Checks the summary line and the line writer's output, colours included. The summary cases fill a
 * FindingCounts by hand, while the writer tests check a small completed run and collect what
 * reaches the sink. They look at that output both as the separate pieces and as the joined text,
 * since where a piece ends matters only for colour.
 */
#include "app/output/check_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testing/completed_run.h"
#include "testing/control_file_builder.h"

namespace zambro {
namespace {

struct SummaryCase {
  const char* name;
  std::vector<FindingKind> found;
  long lines_checked;
  std::string summary;
};
// GoogleTest finds this by its name and argument types, and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const SummaryCase& c, std::ostream* os) {
  *os << c.name;
}

class Summary : public testing::TestWithParam<SummaryCase> {};

// The kinds are added in the order the case lists them, so that a case can show that the order of
// finding does not decide the order of printing.
TEST_P(Summary, NamesTheKindsThatOccurMostFirst) {
  FindingCounts counts;
  counts.lines_checked = GetParam().lines_checked;
  for (const FindingKind kind : GetParam().found) counts.add(kind);
  EXPECT_EQ(summary_line(counts), GetParam().summary);
}

using K = FindingKind;

// A count of 1 takes the singular and 0 the plural, and a count of none is followed by no
// brackets. The function at the end turns each case's name into its test's name, so names must be
// unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Counts, Summary,
    testing::Values(
        SummaryCase{"Nothing", {}, 10, "zambro: 10 conversion lines checked: 0 problems, 0 notes"},
        SummaryCase{"OneOfEach",
                    {K::kNamesDiffer, K::kUnpaired},
                    1,
                    "zambro: 1 conversion line checked: 1 problem (1 names-differ), 1 note (1 "
                    "unpaired)"},
        SummaryCase{"ProblemsOnly",
                    {K::kNearMiss, K::kNotListed, K::kNearMiss},
                    0,
                    "zambro: 0 conversion lines checked: 3 problems (2 near-miss, 1 not-listed), "
                    "0 notes"},
        SummaryCase{"NotesOnly",
                    {K::kUnpaired, K::kCutShort, K::kUnpaired, K::kFirstConference},
                    2,
                    "zambro: 2 conversion lines checked: 0 problems, 4 notes (2 unpaired, 1 "
                    "cut-short, 1 first-conference)"},
        // Equal counts keep the kinds' own order, whatever order they were found in.
        SummaryCase{
            "TiesInTheKindsOrder",
            {K::kBadCount, K::kListsSwapped, K::kMalformed, K::kNamesDiffer, K::kNamesDiffer},
            3,
            "zambro: 3 conversion lines checked: 5 problems (2 names-differ, 1 malformed, "
            "1 lists-swapped, 1 bad-count), 0 notes"}),
    [](const auto& test) { return std::string(test.param.name); });

// L.DAT lists 1 and 2, H.DAT 101 and 102; the configuration pairs 1 with 102 (names differ)
// and leaves 2 and 101 unpaired.
CompletedRun small_run(const std::string& configuration) {
  // Conference 0 "Main" stands in both lists and is paired by neither end. With CONVERT=1,102 that
  // makes the four unpaired notes the tests expect: local 0 and 2, host 0 and 101.
  return CompletedRun(
      {ControlFileBuilder({{"0", "Main"}, {"1", "Sysops"}, {"2", "Chat"}}).bytes(),
       ControlFileBuilder({{"0", "Main"}, {"101", "Sysops"}, {"102", "Games"}}).bytes(),
       configuration});
}

// Every piece the writer hands the sink, and the counts.
struct WrittenCheck {
  std::vector<std::string> pieces;
  std::string text;
};

WrittenCheck write_check(CompletedRun& run, CheckTextStyle style) {
  WrittenCheck written;
  // Must be a named variable: the writer keeps a reference to it, and a lambda passed straight to
  // the constructor would become a temporary function object that is gone before the first write.
  const CheckLineSink sink = [&](std::string_view piece) {
    // Copied, because the view points into a buffer the writer clears and fills again for the next
    // piece.
    written.pieces.emplace_back(piece);
    written.text += piece;
  };
  CheckLineWriter writer(run.record(), sink, style);
  // The argument is evaluated first, so every finding is written while stream_check runs and the
  // summary follows them all.
  writer.write_summary(stream_check(
      run.record(), run.files(), [&](const StreamedFinding& finding) { writer.write(finding); }));
  return written;
}

TEST(CheckLineWriter, ColoursAsACompilerDoes) {
  CompletedRun run = small_run("CONVERT=1,102\r\n");
  const std::string text = write_check(run, {.colour = true}).text;
  const std::string bold = "\x1b[1m";
  const std::string red = "\x1b[31m";
  const std::string cyan = "\x1b[36m";
  const std::string plain = "\x1b[m";
  EXPECT_NE(
      text.find(bold + "C.CFG:1:" + plain + " " + red +
                R"(local 1 "Sysops" paired with host 102 "Games": names differ)" + plain + "\n"),
      std::string::npos)
      << text;
  // A finding on no line has no number after the file name, and "note:" lies inside the cyan piece
  // with its message.
  EXPECT_NE(text.find(bold + "L.DAT:" + plain + " " + cyan +
                      R"(note: local 0 "Main" is paired by no CONVERT line)" + plain + "\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with(bold +
                             "zambro: 1 conversion line checked: 1 problem (1 "
                             "names-differ), 4 notes (4 unpaired)" +
                             plain + "\n"))
      << text;
}

TEST(CheckLineWriter, WithoutColourWritesPlainLines) {
  CompletedRun run = small_run("CONVERT=1,102\r\n");
  const std::string text = write_check(run, {}).text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(text.find("C.CFG:1: local 1"), std::string::npos) << text;
}

TEST(CheckLineWriter, WithoutNotesLeavesTheirLinesOutButCountsThem) {
  CompletedRun run = small_run("CONVERT=1,102\r\n");
  // The whole text is compared, so a stray note line would fail the test. The summary still says 4
  // notes because its counts come from stream_check, not from the lines written.
  EXPECT_EQ(write_check(run, {.notes = false}).text,
            "C.CFG:1: local 1 \"Sysops\" paired with host 102 \"Games\": names differ\n"
            "zambro: 1 conversion line checked: 1 problem (1 names-differ), 4 notes (4 "
            "unpaired)\n");
}

// A paired-twice finding's list of lines goes out in several pieces: each closes its colour, so
// that output cut between two of them leaves the terminal plain.
TEST(CheckLineWriter, EveryPieceOfALongLineClosesItsColour) {
  std::string configuration;
  // The numbers 1 to 3000 with ", " between them come to 16,891 characters, about four times the
  // 4,096 bytes at which the writer cuts a piece.
  for (int i = 0; i < 3000; ++i) configuration += "CONVERT=1,101\r\n";
  CompletedRun run = small_run(configuration);
  const std::vector<std::string> pieces = write_check(run, {.colour = true}).pieces;
  const auto first = std::find_if(pieces.begin(), pieces.end(), [](const std::string& piece) {
    return piece.find("paired by 3000 CONVERT lines") != std::string::npos;
  });
  ASSERT_NE(first, pieces.end());
  // Without a cut the loop below would meet a single piece and prove nothing about the joins.
  ASSERT_FALSE(first->ends_with("\n")) << "the list fitted in one piece";
  for (auto piece = first; piece != pieces.end(); ++piece) {
    // A piece in the middle of the line ends with the closing sequence itself, the last one with
    // that sequence and the line end.
    EXPECT_TRUE(piece->ends_with("\x1b[m") || piece->ends_with("\x1b[m\n")) << *piece;
    if (piece != first) {
      EXPECT_TRUE(piece->starts_with("\x1b[")) << *piece;
    }
    // The line end closes this finding; the pieces after it belong to other lines.
    if (piece->ends_with("\n")) break;
  }
}

}  // namespace
}  // namespace zambro
