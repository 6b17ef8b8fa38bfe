/*
 * Plays whole runs of the main sequence, from scripted keys and command-line paths to the end of
 * the run, on a screen and files that belong to a test rig. The rig starts with a local list, a
 * host list and a matching configuration; its run method wires them into RunServices, hands the
 * sequence to run_through and keeps the outcome and the number of key waits. The tests then hold
 * the cell grid, the run record, the report and the outcome against what those inputs must give. A
 * test changes its files before it calls run, since the sequence reads them during that call.
 * Where two runs must look alike, a second rig is played and the two grids are compared.
 */
#include "app/run/main_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/output/stderr_note.h"
#include "app/run/compare_report.h"
#include "app/run/run_outcome.h"
#include "testing/configuration_builder.h"
#include "testing/control_file_builder.h"
#include "testing/grid_text.h"
#include "testing/report_fixture.h"
#include "testing/scripted_keys.h"

namespace zambro {
namespace {

// Three lines, two of them CONVERT lines: the record test counts on both numbers, and the screen
// tests on the two result rows that come of them.
const std::string kConfig =
    ConfigurationBuilder().line("NODE=X").convert(1, 101).convert("2", "102", "general").bytes();

// The files of a run and the run itself, for the fixture and for a second run beside it.
struct SequenceRig : ReportFixture {
  // The two count texts are padded differently on purpose: " 2 " and "2  " tell a count shown as
  // read from one that lost its trailing blanks.
  SequenceRig() {
    files.add_file("LOCAL.DAT",
                   ControlFileBuilder({{"0", "Main"}, {"1", "SYSOPS"}, {"2", "General"}})
                       .count(" 2 ")
                       .bytes());
    files.add_file("HOST.DAT",
                   ControlFileBuilder({{"0", "Main"}, {"101", "Sysops"}, {"102", "General"}})
                       .count("2  ")
                       .bytes());
    files.add_file("RNET.CFG", kConfig);
  }
  // A break is typed at the break_after-th look for one while no field waits, when given.
  RunOutcome run(std::string_view typed, int break_after = -1, GivenPaths given = {}) {
    // The qualified name is needed: the variable being declared is already in scope inside its own
    // initializer and would hide the function keys.
    ScriptedKeys keys(zambro::keys(typed), break_after);
    // RunServices holds references, so the run works on the rig's own screen, files and channels,
    // and the tests can look at them after the sequence is gone.
    RunServices services{screen, keys, files, channels};
    MainSequence sequence(services, record, std::move(given));
    RunOutcome outcome = run_through(sequence, services);
    // Replaces the message with the note made for standard error, so the tests compare
    // outcome.message with that wording and not with the line on the screen.
    outcome.message = run_note(outcome, files);
    // The key source ends with this call, so its count has to be copied out before the return.
    key_waits = keys.wait_count();
    return outcome;
  }

  int key_waits = 0;
};

// GoogleTest builds a new fixture object for each test, so files that one test adds or replaces
// never reach another.
class MainSequenceRun : public testing::Test, public SequenceRig {
 protected:
  // Rows and columns count from 1 and the last column is included: text(1, 2, 78) gives 77 bytes.
  std::string text(int row, int first = 1, int last = 80) const {
    return row_bytes(grid, row, first, last);
  }
  // Leading blanks stay, so a line printed from column 5 is expected with four blanks in front.
  std::string trimmed(int row) const { return trimmed_row(grid, row); }
  // Whether a row shows `line` (without its trailing blanks), respectively begins with `start`.
  bool shows_line(std::string_view line) const {
    for (int row = 1; row <= CellGrid::kRows; ++row) {
      if (trimmed(row) == line) return true;
    }
    return false;
  }
  bool shows_line_starting(std::string_view start) const {
    for (int row = 1; row <= CellGrid::kRows; ++row) {
      if (trimmed(row).starts_with(start)) return true;
    }
    return false;
  }
  // An attribute holds the background in its high digit and the foreground in its low one: yellow
  // (14) on blue (1) is 0x1E.
  void expect_attribute(int row, int first, int last, std::uint8_t attribute) const {
    for (int column = first; column <= last; ++column) {
      EXPECT_EQ(grid.at(row, column).attribute, attribute) << "row " << row << " column " << column;
    }
  }
  // Looks for the default name alone; a report sent elsewhere by the command line does not count
  // here.
  bool report_written() const { return files.contents("compare.rpt").has_value(); }
};

TEST_F(MainSequenceRun, TheFinishedScreen) {
  const RunOutcome outcome = run("local.dat{Enter}host.dat{Enter}rnet.cfg{Enter}");
  ASSERT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
  // Title frame.
  EXPECT_EQ(text(1, 1, 1), "\xDA");
  // The box spans columns 1 to 79, which leaves 77 cells of line between its corners.
  EXPECT_EQ(text(1, 2, 78), std::string(77, '\xC4'));
  EXPECT_EQ(text(7, 79, 79), "\xD9");
  expect_attribute(1, 1, 79, 0x0A);
  // Column 80 lies outside the box and must still equal a default cell.
  EXPECT_EQ(grid.at(1, 80), Cell{});
  // Title lines, centred, white on black.
  EXPECT_EQ(text(3, 18, 62), "ZAMBRO Version 1.0 - CONTROL.DAT Sanity Check");
  // The line has 45 characters, so centre starts it at 40 - 45 / 2 = 40 - 22 = 18, and it ends at
  // column 62.
  expect_attribute(3, 18, 62, 0x0F);
  EXPECT_EQ(text(4, 24, 55).size(), 32u);
  // The 32 characters of the second line start at 40 - 16 = 24, and the 30 of the third at 40 - 15
  // = 25.
  EXPECT_NE(text(4, 24, 24), " ");
  EXPECT_NE(text(5, 25, 25), " ");
  // Labels and bars.
  EXPECT_EQ(text(9, 5, 22), "Local Control DAT:");
  EXPECT_EQ(text(10, 5, 22), " Host Control DAT:");
  EXPECT_EQ(text(11, 5, 22), " RNET Config File:");
  // A bar is 40 cells wide, columns 25 to 64, in blue (1) on grey (7), hence 0x71.
  for (int row = 9; row <= 11; ++row) {
    expect_attribute(row, 5, 22, 0x1E);
    expect_attribute(row, 25, 64, 0x71);
  }
  // The bar shows the path in capitals, though it was typed in small letters, and fills up with
  // blanks: 9 characters and 31 blanks make 40.
  EXPECT_EQ(text(9, 25, 64), "LOCAL.DAT" + std::string(31, ' '));
  EXPECT_EQ(text(11, 25, 64), "RNET.CFG" + std::string(32, ' '));
  // Counts: the local one as read, the host one without trailing blanks.
  EXPECT_EQ(trimmed(13), "    Local BBS Configured for   :  2  Conferences");
  EXPECT_EQ(trimmed(14), "    Host BBS Configured for    : 2 Conferences");
  // Rows.
  EXPECT_EQ(trimmed(15), "SYSOPS" + std::string(23, ' ') + "1" + std::string(9, ' ') + "Sysops" +
                             std::string(24, ' ') + "101");
  EXPECT_EQ(text(16, 1, 7), "General");
  // Everything the row printed, the blanks of its tabs included, is white on black; the cells
  // after its last item keep the light grey on black of the cleared screen, which shows alike.
  expect_attribute(15, 1, 72, 0x0F);
  // The items and their gaps add up to the last printed column: 6 + 23 + 1 + 9 + 6 + 24 + 3 = 72.
  expect_attribute(15, 73, 80, 0x07);
  // Two CONVERT lines give the two rows 15 and 16, so the next row stays empty.
  EXPECT_EQ(trimmed(17), "");
  // Completion line.
  EXPECT_EQ(text(24, 21, 58), "CONTROL.DAT comparision in COMPARE.RPT");
  // Foreground 30 is 14 with blinking added, and blinking is the top bit of the attribute: 0x80 +
  // 0x10 for the blue background + 0x0E gives 0x9E.
  expect_attribute(24, 21, 58, 0x9E);
  EXPECT_EQ(screen.print_row(), 24);
  // The 38 characters fill columns 21 to 58, and print_item ends no line, so the print position
  // stays right behind them on row 24.
  EXPECT_EQ(screen.print_column(), 59);
  EXPECT_EQ(trimmed(25), "");

  EXPECT_NE(report().find("SYSOPS"), std::string::npos);
  // Covers the report as well, which perform closes as its last step before it returns kComplete.
  EXPECT_EQ(files.open_streams(), 0);
  // A completed run ends without waiting for a key; the fault and break tests below expect one
  // wait.
  EXPECT_EQ(key_waits, 0);
}

TEST_F(MainSequenceRun, TheRecordHoldsWhatTheRunRead) {
  // Gives the backslash and the small letters of the typed path something to match in a directory.
  files.add_file("Net/RNET.CFG", kConfig);
  const RunOutcome outcome = run("local.dat{Enter}HOST.DAT{Enter}net\\rnet.cfg{Enter}");
  ASSERT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
  // The name keeps the typed spelling, while the opened path has the spelling of the file that was
  // found.
  EXPECT_EQ(record.local_path.name.bytes(), "local.dat");
  EXPECT_EQ(record.local_path.opened, "LOCAL.DAT");
  EXPECT_EQ(record.host_path.name.bytes(), "HOST.DAT");
  EXPECT_EQ(record.host_path.opened, "HOST.DAT");
  EXPECT_EQ(record.config_path.name.bytes(), "net\\rnet.cfg");
  EXPECT_EQ(record.config_path.opened, "Net/RNET.CFG");
  // Both counts as read, though the screen shows the host one trimmed.
  EXPECT_EQ(record.local.count_text, " 2 ");
  EXPECT_EQ(record.host.count_text, "2  ");
  EXPECT_EQ(record.local.first.number_line, "0");
  EXPECT_EQ(record.local.first.name_line, "Main");
  // Conference 0 is held apart as the list's first entry, so the table's numbers begin at 1.
  EXPECT_EQ(record.local.table.numbers(), (std::vector<ConferenceNumber>{1, 2}));
  EXPECT_EQ(record.host.table.find(102)->name_line, "General");
  EXPECT_EQ(record.convert_line_count, 2);
  EXPECT_EQ(record.config_digest.lines(), 3);
}

struct MissingCase {
  std::string typed;
  int message_row;
  std::string message;
  bool counts_shown;
  std::string note;  // for standard error
};

class MissingFile : public MainSequenceRun, public testing::WithParamInterface<MissingCase> {};

// The three paths are all taken before the first probe, so each case types three fields even when
// the local file is the missing one.
TEST_P(MissingFile, IsReportedOnItsRowAndNothingIsWritten) {
  const MissingCase& c = GetParam();
  const RunOutcome outcome = run(c.typed);
  EXPECT_EQ(outcome.status, ExitStatus::kMissingFile);
  EXPECT_EQ(outcome.message, c.note);
  // The message starts at column 5, so its last column is 4 plus its length: 26 characters end at
  // column 30.
  EXPECT_EQ(text(c.message_row, 5, 4 + static_cast<int>(c.message.size())), c.message);
  EXPECT_EQ(display.beeps, 1);
  // The counts are drawn after the local and host probes but before the one for the configuration,
  // so row 13 is filled just when the configuration is what is missing.
  EXPECT_EQ(trimmed(13).empty(), !c.counts_shown);
  // The report is opened in the comparison, which starts after all three probes have passed.
  EXPECT_FALSE(report_written());
  EXPECT_EQ(key_waits, 0);
}

// The configuration's message shares row 20 with the local one, as the run ends at the first
// missing input. With an empty path the screen still prints "File:" and " not found" around
// nothing, so it is the note that names the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingFile,
    testing::Values(MissingCase{"nolocal.dat{Enter}host.dat{Enter}rnet.cfg{Enter}", 20,
                                "File:nolocal.dat not found", false, "nolocal.dat: not found"},
                    // Named as it would be opened: relative to the current directory, "/" here.
                    MissingCase{"local.dat{Enter}\\nohost.dat{Enter}rnet.cfg{Enter}", 21,
                                "File:\\nohost.dat not found", false, "nohost.dat: not found"},
                    MissingCase{"local.dat{Enter}host.dat{Enter}local.dat\\none.cfg{Enter}", 20,
                                "File:local.dat\\none.cfg not found", true,
                                "LOCAL.DAT/none.cfg: not found"},
                    MissingCase{"{Enter}host.dat{Enter}rnet.cfg{Enter}", 20, "File: not found",
                                false, "Local Control DAT: no path was given"}));

TEST_F(MainSequenceRun, UnquotedCommaIsRefusedAndTakenAgainBelow) {
  const RunOutcome outcome = run("a,b{Enter}local.dat{Enter}host.dat{Enter}rnet.cfg{Enter}");
  ASSERT_EQ(outcome.status, ExitStatus::kComplete);
  // The refusal is printed two rows below the field, from column 1, and so covers part of the
  // label on row 11.
  EXPECT_EQ(text(11, 1, 15), "Redo from start");
  // The answer was typed again further down, yet enter_path goes back to the field's own row to
  // draw the bar.
  EXPECT_EQ(text(9, 25, 64), "LOCAL.DAT" + std::string(31, ' '));
}

TEST_F(MainSequenceRun, LongPathIsCutOnItsBarAndUsedWhole) {
  // With "/local.dat" the path has 80 characters. Typed from column 25 it takes 56 cells on row 9
  // and 24 on row 10, across the host label.
  const std::string dir(70, 'd');
  files.add_file(dir + "/LOCAL.DAT", files.contents("LOCAL.DAT").value());
  const RunOutcome outcome = run(dir + "/local.dat{Enter}host.dat{Enter}rnet.cfg{Enter}");
  ASSERT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
  // A path too long for the 40 cells shows its first 39 characters and the mark 0xAF.
  EXPECT_EQ(text(9, 25, 64), std::string(39, 'D') + "\xAF");
  // The typing that ran past the bar is gone; the labels below stand as drawn.
  EXPECT_EQ(text(9, 65, 80), std::string(16, ' '));
  EXPECT_EQ(text(10, 5, 22), " Host Control DAT:");
  EXPECT_EQ(text(10, 1, 4), "    ");
  EXPECT_EQ(text(10, 25, 64), "HOST.DAT" + std::string(32, ' '));
}

// Whatever the typing wrote past the bar is put back as it was before the entry, for a short
// path too; the "Redo from start" of a refused line stays.
struct LeftoverCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and made of
  // letters and digits.
  const char* name;
  std::string host_typed;
};
// GoogleTest finds this through the type's namespace and prints the name in place of the struct's
// raw bytes.
void PrintTo(const LeftoverCase& c, std::ostream* os) {
  *os << c.name;
}

class TypingPastTheBar : public MainSequenceRun,
                         public testing::WithParamInterface<LeftoverCase> {};

TEST_P(TypingPastTheBar, LeavesNothingOutsideTheBar) {
  // A name of 36 characters, which the two quoted cases type.
  files.add_file(std::string(32, 'h') + ".DAT", files.contents("HOST.DAT").value());
  const RunOutcome outcome =
      run("local.dat{Enter}" + GetParam().host_typed + "{Enter}rnet.cfg{Enter}");
  ASSERT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
  EXPECT_EQ(text(10, 65, 80), std::string(16, ' '));
  // Typing is done in bright white (0x0F), so this catches cells that were blanked but did not get
  // their former colour back.
  expect_attribute(10, 65, 80, 0x07);
  EXPECT_EQ(text(11, 5, 22), " RNET Config File:");
}

// The first case types 35 + 8 = 43 characters from column 25 and reaches column 67, three past the
// bar, although the name behind the blanks is short.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingPastTheBar,
    testing::Values(LeftoverCase{"BlanksBeforeThePath", std::string(35, ' ') + "HOST.DAT"},
                    LeftoverCase{"QuotedPathOfForty", "\"" + std::string(32, 'h') + ".DAT\""},
                    LeftoverCase{"QuotedAfterARefusal",
                                 "a,b{Enter}\"" + std::string(32, 'h') + ".DAT\""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MainSequenceRun, RefusedLineLeavesItsRedoFromStartButNotItsRetyping) {
  // 90 characters: typed again from the start of a row, they fill its 80 columns and put 10 on the
  // next.
  const std::string long_host = std::string(86, 'h') + ".DAT";
  files.add_file(long_host, files.contents("HOST.DAT").value());
  const RunOutcome outcome =
      run("local.dat{Enter}x,y{Enter}" + long_host + "{Enter}rnet.cfg{Enter}");
  ASSERT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
  EXPECT_EQ(text(12, 1, 15), "Redo from start");
  // The retyped path filled row 13 and reached row 14; both show only what came after it.
  EXPECT_EQ(trimmed(13), "    Local BBS Configured for   :  2  Conferences");
  // The whole row is compared, so a letter left behind the end of the count line would fail here.
  EXPECT_EQ(trimmed(14), "    Host BBS Configured for    : 2 Conferences");
  EXPECT_EQ(text(10, 65, 80), std::string(16, ' '));
}

// Paths given on the command line take the first fields; the rest are typed. The screen and the
// record are those of the same paths all typed.
class GivenPathsRun : public MainSequenceRun, public testing::WithParamInterface<std::size_t> {};

TEST_P(GivenPathsRun, LooksAsTypedAndAsksForTheRest) {
  // Sixteen times "./" and LOCAL.DAT make 41 characters, one more than the bar holds, so the cut
  // and the restored cells are compared too.
  std::string long_local;
  for (int i = 0; i < 16; ++i) long_local += "./";
  const std::vector<std::string> paths = {long_local + "LOCAL.DAT", "host.dat", "RNET.CFG"};
  SequenceRig typed_run;
  const RunOutcome typed_outcome =
      typed_run.run(paths[0] + "{Enter}" + paths[1] + "{Enter}" + paths[2] + "{Enter}");
  ASSERT_EQ(typed_outcome.status, ExitStatus::kComplete) << typed_outcome.message;

  const std::size_t given = GetParam();
  std::string typed;
  // Fields are filled from the front, so the script holds the paths from index given on; with all
  // three given it is empty.
  for (std::size_t i = given; i < paths.size(); ++i) typed += paths[i] + "{Enter}";
  GivenPaths arguments{
      std::vector<std::string>(paths.begin(), paths.begin() + static_cast<long>(given))};
  const RunOutcome outcome = run(typed, -1, arguments);
  ASSERT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    for (int column = 1; column <= CellGrid::kColumns; ++column) {
      // Cells are compared whole, colour included, and the first difference stops the test so that
      // one shift does not report hundreds of cells.
      ASSERT_EQ(grid.at(row, column), typed_run.grid.at(row, column)) << row << "," << column;
    }
  }
  EXPECT_EQ(screen.print_row(), typed_run.screen.print_row());
  EXPECT_EQ(screen.print_column(), typed_run.screen.print_column());
  EXPECT_EQ(report(), typed_run.report());
  const InputPath* inputs[] = {&record.local_path, &record.host_path, &record.config_path};
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(inputs[i]->name.bytes(), paths[i]);
    // The bytes are the same either way; the form records whether they are native or code page
    // 437, which decides how the name is turned into a path to open.
    EXPECT_EQ(inputs[i]->name.form(), i < given ? PathBytes::kNative : PathBytes::kCp437);
  }
  EXPECT_EQ(record.host_path.opened, "HOST.DAT");
}

// 0 plays the typed run twice and checks the comparison itself; 3 needs no keys, which is when
// standard input is free to be an input file.
INSTANTIATE_TEST_SUITE_P(Counts, GivenPathsRun, testing::Values(0, 1, 2, 3));

TEST_F(MainSequenceRun, GivenPathIsTakenLiterally) {
  // The comma stands for itself here; typed without quotes around the whole line it would have the
  // line refused.
  const std::string name = " \"a, b\" .dat";
  files.add_file(name, files.contents("LOCAL.DAT").value());
  const RunOutcome outcome = run("", -1, {{name, "HOST.DAT", "RNET.CFG"}});
  ASSERT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
  // Capitals are for the bar alone: the file is opened under the name as given, checked below.
  EXPECT_EQ(text(9, 25, 64), " \"A, B\" .DAT" + std::string(28, ' '));
  EXPECT_EQ(record.local_path.opened, name);
}

// A given path is native bytes: opened as they stand (a typed one's code page 437 letters become
// native ones first), shown in code page 437 with "?" for what it lacks.
TEST_F(MainSequenceRun, GivenPathIsOpenedAsItsNativeBytes) {
  files.translate('\x81', "\xc3\xbc");
  files.add_file("gr\xc3\xbc\xc3\x9f/LOCAL.DAT", files.contents("LOCAL.DAT").value());
  files.add_file("\xe6\x97\xa5.cfg", kConfig);
  const RunOutcome outcome =
      run("", -1, {{"GR\xc3\xbc\xc3\x9f\\local.dat", "HOST.DAT", "\xe6\x97\xa5.cfg"}});
  ASSERT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
  EXPECT_EQ(record.local_path.opened, "gr\xc3\xbc\xc3\x9f/LOCAL.DAT");
  EXPECT_EQ(record.config_path.opened, "\xe6\x97\xa5.cfg");
  // Here too the bar puts the letters a to z in capitals, while 0x81, the small u with diaeresis,
  // stays as it is.
  EXPECT_EQ(text(9, 25, 40), "GR\x81\xe1\\LOCAL.DAT  ");
  // The character takes three bytes in UTF-8 but is shown as one mark.
  EXPECT_EQ(text(11, 25, 32), "?.CFG   ");
}

TEST_F(MainSequenceRun, GivenPathIsShownWithMarksForWhatTheCodePageLacks) {
  // The local probe ends the run, so the files "h" and "c" need not exist; they are given so that
  // no field waits for keys.
  const RunOutcome outcome = run("", -1, {{"\xe6\x97\xa5\xe6\x9c\xac.dat", "h", "c"}});
  EXPECT_EQ(outcome.status, ExitStatus::kMissingFile);
  EXPECT_EQ(trimmed(20), "    File:??.dat not found");
}

// A field holds 255 characters: the screen of a longer given path is that of its first 255
// characters typed.
TEST_F(MainSequenceRun, GivenPathLongerThanAFieldLooksAsItsFirst255Typed) {
  SequenceRig typed_run;
  const RunOutcome typed_outcome = typed_run.run(std::string(255, 'x') + "{Enter}h{Enter}c{Enter}");
  EXPECT_EQ(typed_outcome.status, ExitStatus::kMissingFile);
  // The 45 characters beyond the field must show neither in the bar nor in the "not found" line.
  const RunOutcome outcome = run("", -1, {{std::string(300, 'x'), "h", "c"}});
  EXPECT_EQ(outcome.status, ExitStatus::kMissingFile);
  for (int row = 1; row <= CellGrid::kRows; ++row) {
    EXPECT_EQ(text(row), row_bytes(typed_run.grid, row)) << row;
  }
}

TEST_F(MainSequenceRun, GivenPathLongerThanAFieldIsOpenedWhole) {
  const std::string dir(150, 'd');
  // 150 + 1 + 150 + 10 = 311 characters, more than the 255 a field holds.
  const std::string path = dir + "/" + dir + "/LOCAL.DAT";
  files.add_file(path, files.contents("LOCAL.DAT").value());
  const RunOutcome outcome = run("", -1, {{path, "HOST.DAT", "RNET.CFG"}});
  ASSERT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
  EXPECT_EQ(record.local_path.opened, path);
  EXPECT_EQ(text(9, 25, 64), std::string(39, 'D') + "\xAF");
  EXPECT_EQ(text(10, 1, 22), "     Host Control DAT:");
  // The 255 characters entered as typed run from row 9 to row 12: 56 + 80 + 80 + 39. All that lies
  // outside the bar must be put back, down to this row.
  EXPECT_EQ(text(12, 1, 80), std::string(80, ' '));
}

// A report path from the command line is a native path, opened by the same lookup and refused
// by the same rules as compare.rpt; the screen names COMPARE.RPT all the same.
struct ReportPathCase {
  const char* name;
  std::string report;
  // The spelling of the file that results, which can differ from the path given: "out" finds the
  // directory "Out".
  std::string written;  // where the report lands; "" when refused
  std::string note;     // the fault's note when refused
};
void PrintTo(const ReportPathCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportPath : public MainSequenceRun, public testing::WithParamInterface<ReportPathCase> {};

TEST_P(ReportPath, GoesWhereGivenOrIsRefused) {
  const ReportPathCase& c = GetParam();
  files.add_directory("Out");
  files.add_terminal("tty");
  // Taken before the run, so that the check below can tell whether a report path naming this input
  // has changed it.
  const std::string local = files.contents("LOCAL.DAT").value();
  const RunOutcome outcome =
      run("local.dat{Enter}host.dat{Enter}rnet.cfg{Enter}", -1, {{}, c.report});
  // Holds for the successful case as well: with a path given, nothing is written under the default
  // name.
  EXPECT_FALSE(report_written());
  EXPECT_EQ(files.contents("LOCAL.DAT"), local);
  if (c.written.empty()) {
    EXPECT_EQ(outcome.status, ExitStatus::kFault);
    EXPECT_EQ(outcome.message, c.note);
    return;
  }
  ASSERT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
  EXPECT_NE(files.contents(c.written).value_or("").find("SYSOPS"), std::string::npos);
  EXPECT_EQ(text(24, 21, 58), "CONTROL.DAT comparision in COMPARE.RPT");
}

// The two input cases reach the same file by different spellings, and both notes name the input as
// it was typed, local.dat.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPath,
    testing::Values(
        ReportPathCase{"IntoADirectoryInAnyCase", "out\\Gr\xc3\xbc\xc3\x9f.rpt",
                       "Out/Gr\xc3\xbc\xc3\x9f.rpt", ""},
        ReportPathCase{"OneOfTheInputs", "./local.dat", "",
                       "./local.dat would overwrite the input local.dat"},
        ReportPathCase{"AnInputByItsOwnName", "LOCAL.DAT", "",
                       "the report would overwrite the input local.dat"},
        ReportPathCase{"ATerminal", "tty", "",
                       "tty: a terminal, which would take the bytes written as commands (tty "
                       "is a terminal)"},
        ReportPathCase{"AMissingDirectory", "none/x.rpt", "",
                       "none/x.rpt: the system would not open the file for writing (Path not "
                       "found)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(MainSequenceRun, FaultEndsWithItsLineAndTheKeyWait) {
  files.add_file("HOST.DAT", "too\r\nshort\r\n");
  const RunOutcome outcome = run("local.dat{Enter}host.dat{Enter}rnet.cfg{Enter}");
  EXPECT_EQ(outcome.status, ExitStatus::kFault);
  EXPECT_EQ(outcome.message,
            "HOST.DAT:3: the file ends where a line of the BBS's details is due (Input past end "
            "of file)");
  EXPECT_EQ(key_waits, 1);
  // Only the start is compared, which leaves the address that follows open.
  EXPECT_TRUE(shows_line_starting("Input past end of file in module CTLCHECK at address "));
  EXPECT_TRUE(shows_line("Hit any key to return to system"));
  EXPECT_EQ(files.open_streams(), 0);  // the host list, open at the fault, was closed
}

// A file that the probe found and the open then refused (removed in between, or unreadable) is
// a fault, and its note names the file as opened; the screen keeps the bare fault line.
struct FileFaultCase {
  const char* file;
  const char* message;
  const char* note;
};

class FaultOnAFile : public MainSequenceRun, public testing::WithParamInterface<FileFaultCase> {};

TEST_P(FaultOnAFile, NamesThatFile) {
  const FileFaultCase& c = GetParam();
  files.add_file("compare.rpt", "");
  files.fail_open(c.file, c.message);
  const RunOutcome outcome = run("local.dat{Enter}host.dat{Enter}rnet.cfg{Enter}");
  // Tells the failed open from a failed probe: a file missing at the probe would give
  // kMissingFile, without a fault line.
  EXPECT_EQ(outcome.status, ExitStatus::kFault);
  EXPECT_EQ(outcome.message, c.note);
  EXPECT_TRUE(shows_line_starting(std::string(c.message) + " in module CTLCHECK"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaultOnAFile,
    testing::Values(FileFaultCase{"LOCAL.DAT", "File not found",
                                  "LOCAL.DAT: the system would not open the file for reading "
                                  "(File not found)"},
                    FileFaultCase{"HOST.DAT", "Permission denied",
                                  "HOST.DAT: the system would not open the file for reading "
                                  "(Permission denied)"},
                    FileFaultCase{"RNET.CFG", "File not found",
                                  "RNET.CFG: the system would not open the file for reading "
                                  "(File not found)"},
                    FileFaultCase{"compare.rpt", "Path/File access error",
                                  "compare.rpt: the system would not open the file for writing "
                                  "(Path/File access error)"}));

TEST_F(MainSequenceRun, FaultWhileTheWindowFillsStandsBelowTheCurrentRow) {
  // The fifth line's 40000 bytes exceed the limit of 32767, after three CONVERT lines have given
  // their rows and before the last one is reached.
  files.add_file("RNET.CFG", ConfigurationBuilder()
                                 .convert(1, 101)
                                 .convert(2, 102)
                                 .convert(1, 102)
                                 .line(std::string(40000, 'x'))
                                 .convert(2, 101)
                                 .bytes());
  const RunOutcome outcome = run("local.dat{Enter}host.dat{Enter}rnet.cfg{Enter}");
  EXPECT_EQ(outcome.status, ExitStatus::kFault);
  // The third and last row, since the rows start at 15; the fault line follows after one empty
  // row.
  EXPECT_EQ(text(17, 1, 7), "SYSOPS ");
  EXPECT_EQ(trimmed(18), "");
  EXPECT_TRUE(
      trimmed(19).starts_with("Line longer than 32767 bytes in module CTLCHECK at address "));
  EXPECT_EQ(trimmed(21), "Hit any key to return to system");
  EXPECT_EQ(files.open_streams(), 0);
  const std::string written = report();
  // Three lines of heading and the three rows finished before the fault; the CONVERT line behind
  // the long one adds none.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3 + 3);
}

TEST_F(MainSequenceRun, BreakEndsWithTheKeyWait) {
  const RunOutcome outcome = run("local.dat{Enter}ho{Break}");
  EXPECT_EQ(outcome.status, ExitStatus::kBroken);
  // The two letters typed stand at columns 25 and 26, and the seven characters of *Break* follow
  // at once.
  EXPECT_EQ(text(10, 25, 33), "ho*Break*");
  EXPECT_EQ(key_waits, 1);
}

TEST_F(MainSequenceRun, BreakWhileTheWindowFillsEndsWithTheKeyWaitAndWholeRows) {
  ConfigurationBuilder config;
  // One and the same conversion repeated: each line gives a row of its own, so rows can be counted
  // by lines.
  for (int i = 0; i < 3 * kRowsBetweenChecks; ++i) config.convert(1, 101);
  files.add_file("RNET.CFG", config.bytes());
  // The break comes at the second look, with a third of the configuration still unread.
  const RunOutcome outcome = run("local.dat{Enter}host.dat{Enter}rnet.cfg{Enter}", 2);
  EXPECT_EQ(outcome.status, ExitStatus::kBroken);
  EXPECT_EQ(outcome.message, "");
  EXPECT_EQ(key_waits, 1);
  EXPECT_TRUE(shows_line("*Break*"));
  EXPECT_TRUE(shows_line("Hit any key to return to system"));
  EXPECT_FALSE(shows_line_starting("CONTROL.DAT comparision"));
  EXPECT_EQ(files.open_streams(), 0);
  const std::string written = report();
  // Three lines of heading and two full stretches of rows: the look falls between rows, so none is
  // cut short.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3 + 2 * kRowsBetweenChecks);
}

// Far from any CONVERT line the break is looked for as the file is read: a configuration of
// nothing but comment lines, or a list that starts with a stretch of NULs (a sparse file),
// breaks off as well.
TEST_F(MainSequenceRun, BreakWhileALongStretchWithoutRowsIsReadEndsWithTheKeyWait) {
  std::string comments;
  // Three buffers' worth makes sure that reading the stretch takes several refills, with a look
  // among them.
  while (comments.size() < 3 * LineReader::kBufferSize)
    comments += "; " + std::string(70, 'c') + "\r\n";
  struct StretchCase {
    const char* label;
    const char* file;
    std::string before;  // put before the file's own bytes
    std::string after;
    bool report_opened;
  } const cases[] = {
      {"configuration", "RNET.CFG", comments, "", true},
      {"configuration's end", "RNET.CFG", "", comments, true},
      {"host list", "HOST.DAT", std::string(3 * LineReader::kBufferSize, '\0'), "", false},
  };
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case needs a new rig, since the run before it has left its screen, its report and its
    // changed file behind.
    SequenceRig rig;
    // The old contents are read and joined before add_file replaces the file under the same name.
    rig.files.add_file(c.file, c.before + *rig.files.contents(c.file) + c.after);
    const RunOutcome outcome = rig.run("local.dat{Enter}host.dat{Enter}rnet.cfg{Enter}", 1);
    EXPECT_EQ(outcome.status, ExitStatus::kBroken);
    EXPECT_EQ(rig.files.open_streams(), 0);
    // Both lists are loaded before the comparison opens the report, so a break in the host list
    // leaves no report at all.
    EXPECT_EQ(rig.files.contents("compare.rpt").has_value(), c.report_opened);
    if (c.report_opened) {
      const std::string written = *rig.files.contents("compare.rpt");
      // The heading, and the rows of the CONVERT lines before the stretch.
      const std::size_t rows_before = c.before.empty() ? 2 : 0;
      // With the comments at the end both conversions are already written, 3 + 2 lines; with the
      // comments in front there is just the heading.
      EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3 + rows_before);
    }
  }
}

TEST_F(MainSequenceRun, InputThatEndsBeforeAllPathsEndsTheRun) {
  // The keys run out with the third field still empty, which counts as a break with a message of
  // its own and not as an empty path.
  const RunOutcome outcome = run("local.dat{Enter}host.dat{Enter}");
  EXPECT_EQ(outcome.status, ExitStatus::kBroken);
  EXPECT_EQ(outcome.message, "Input ended before all paths were entered");
  EXPECT_FALSE(report_written());
}

TEST_F(MainSequenceRun, InputThatEndsInsideAFieldTakesWhatWasTyped) {
  // Here the keys run out after some letters of the field, and their end does the work of the
  // missing Enter.
  const RunOutcome outcome = run("local.dat{Enter}host.dat{Enter}rnet.cfg");
  EXPECT_EQ(outcome.status, ExitStatus::kComplete) << outcome.message;
}

}  // namespace
}  // namespace zambro
