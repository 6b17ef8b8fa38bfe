// The program in a real terminal (tmux): the screen and colours it draws, field editing by keys,
// Ctrl-C, signals from outside, a terminal that is too small or resized, bytes from a file that
// a terminal would act on, and a terminal that is usable again after every kind of ending.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "program_run.h"
#include "testing/control_file_builder.h"
#include "testing/task_state_posix.h"
#include "tmux_session.h"

namespace zambro::e2e {
namespace {

namespace fs = std::filesystem;

// This build of the tests may start the Windows program in wine's console instead
// (scripts/test-wincon). The cases of what Windows has not (job control, POSIX signals, TERM,
// a controlling terminal) and of what wine's console does not pass on skip themselves there,
// each saying why.
constexpr bool kWindowsConsole = ZAMBRO_WINDOWS_CONSOLE != 0;

constexpr std::size_t kScreenRows = 25;
// Zero-based pane coordinates of the first cell of the first path field (row 9, column 25).
constexpr int kFieldX = 24;
constexpr int kLocalFieldY = 8;
const std::string kLocalLabel = "    Local Control DAT:  ";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> golden_screen() {
  return lines_of(read_file(fs::path(ZAMBRO_GOLDEN_DIR) / "examples-screen.txt"));
}

std::string golden_report() {
  return read_file(fs::path(ZAMBRO_GOLDEN_DIR) / "examples-compare.rpt");
}

// The final screen as the pipe run prints it for the same typing: the reference for glyphs.
std::vector<std::string> pipe_screen(const ScratchDirectory& work, const std::string& typed) {
  return lines_of(run_program(work.path(), {}, typed).out);
}

// The index of the shell's "EXIT=" line after the run: the last row that begins with it.
std::optional<std::size_t> marker_row(const std::vector<std::string>& texts) {
  for (std::size_t i = texts.size(); i-- > 0;) {
    if (texts[i].starts_with("EXIT=")) return i;
  }
  return std::nullopt;
}

// The 25 rows just above the marker row, or none when there are not that many.
template <typename Row>
std::vector<Row> screen_above(const std::vector<Row>& rows, std::optional<std::size_t> marker) {
  if (!marker || *marker < kScreenRows) return {};
  return {rows.begin() + static_cast<long>(*marker - kScreenRows),
          rows.begin() + static_cast<long>(*marker)};
}

// How a run left the terminal: the final screen and, on the line below it, the shell's marker.
// Between the two the shell may have said which signal ended its child, on a line of its own.
struct Ending {
  std::vector<std::string> screen;
  std::string shell_notice;
  std::string marker;
};

Ending ending_of(const std::vector<std::string>& lines) {
  std::optional<std::size_t> marker = marker_row(lines);
  if (!marker) return {};
  Ending ending;
  ending.marker = lines[*marker];
  std::size_t screen_end = *marker;
  // The shell names the signal as strsignal(3) does, with "(core dumped)" after some.
  const int status = std::atoi(ending.marker.c_str() + 5);
  if (status > 128 && screen_end > 0 &&
      lines[screen_end - 1].starts_with(::strsignal(status - 128))) {
    ending.shell_notice = lines[--screen_end];
  }
  ending.screen = screen_above(lines, screen_end);
  return ending;
}

// ---- Colours as tmux captures them ----

// The SGR state of a cell: colours as their SGR codes (39 and 49 are the terminal's defaults).
struct Pen {
  int foreground = 39;
  int background = 49;
  bool blink = false;
  bool operator==(const Pen&) const = default;
  friend void PrintTo(const Pen& p, std::ostream* os) {
    *os << p.foreground << " on " << p.background << (p.blink ? " blinking" : "");
  }
};

struct PaneCell {
  std::string glyph = " ";
  Pen pen;
};

using PaneRow = std::vector<PaneCell>;

int colour_code(int base, int index) {
  return index < 8 ? base + index : base + 60 + (index - 8);
}

void apply_sgr(const std::string& parameters, Pen& pen) {
  std::vector<int> codes;
  std::istringstream in(parameters);
  for (std::string code; std::getline(in, code, ';');)
    codes.push_back(code.empty() ? 0 : std::stoi(code));
  if (codes.empty()) codes.push_back(0);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int n = codes[i];
    if (n == 0)
      pen = Pen{};
    else if (n == 5)
      pen.blink = true;
    else if (n == 25)
      pen.blink = false;
    else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97) || n == 39)
      pen.foreground = n;
    else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107) || n == 49)
      pen.background = n;
    else if ((n == 38 || n == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (n == 38 ? pen.foreground : pen.background) = colour_code(n == 38 ? 30 : 40, codes[i + 2]);
      i += 2;
    }
  }
}

// One captured row with escapes into cells; every glyph of this program is one column wide.
// tmux writes a colour only where it changes, also from one row to the next, so `pen` carries
// the state from the row before.
PaneRow parse_row(const std::string& line, Pen& pen) {
  PaneRow row;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      const std::size_t end = line.find_first_of("ABCDEFGHJKSTfmhlr", i + 2);
      if (end == std::string::npos) break;
      if (line[end] == 'm') apply_sgr(line.substr(i + 2, end - i - 2), pen);
      i = end + 1;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(line[i]);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    row.push_back({line.substr(i, length), pen});
    i += length;
  }
  return row;
}

std::string text_of(const PaneRow& row) {
  std::string text;
  for (const PaneCell& cell : row) text += cell.glyph;
  return text;
}

// ---- Typing ----

struct Keystroke {
  std::string text;
  bool literal = true;
};
// Characters typed as they are.
Keystroke text(std::string characters) {
  return {std::move(characters), true};
}
// A key by its tmux name ("Home", "C-Left").
Keystroke key(std::string name) {
  return {std::move(name), false};
}

void send(const TmuxSession& tmux, const Keystroke& k) {
  if (k.literal)
    tmux.type(k.text);
  else
    tmux.press(k.text);
}

void type_path(const TmuxSession& tmux, const std::string& path) {
  tmux.type(path);
  tmux.press("Enter");
}

void type_example_paths(const TmuxSession& tmux) {
  for (const char* path : {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"}) type_path(tmux, path);
}

void expect_terminal_restored(const TmuxSession& tmux) {
  EXPECT_FALSE(tmux.stty_before().empty());
  EXPECT_EQ(tmux.stty_after(), tmux.stty_before());
  EXPECT_TRUE(tmux.cursor().shown);
}

// A zombie has ended too; whoever inherited it reaps it in its own time.
bool process_ended(pid_t pid) {
  return task_state(pid).ended;
}

// Checks that the program waits at "Hit any key" and presses a key. The wait's first moments
// are a pause whose keys are dropped as a hand still typing; in wine they cannot be told from
// the wait itself, so there the key is pressed again until the program ends, each time with a
// Backspace that erases it again should it reach the shell's line instead.
void answer_key_wait(const TmuxSession& tmux) {
  EXPECT_TRUE(tmux.waits_for_input()) << "no wait for the key";
  if (!kWindowsConsole) {
    tmux.type("x");
    return;
  }
  const std::optional<pid_t> pid = tmux.zambro_pid();
  if (!pid) return;
  EXPECT_TRUE(tmux.wait_until([&] {
    tmux.type("x");
    tmux.press("BSpace");
    return tmux.wait_until([&] { return process_ended(*pid); }, std::chrono::milliseconds(300));
  })) << "no key ended the wait";
}

// The final screen with the colours of its cells: the 25 rows above the shell's marker.
std::vector<PaneRow> final_screen_in_colour(const TmuxSession& tmux) {
  std::vector<PaneRow> rows;
  std::vector<std::string> texts;
  Pen pen;
  for (const std::string& line : tmux.lines_with_colours(true)) {
    rows.push_back(parse_row(line, pen));
    texts.push_back(text_of(rows.back()));
  }
  return screen_above(rows, marker_row(texts));
}

class TerminalRun : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  }
  ScratchDirectory work_;
};

TEST_F(TerminalRun, ExamplesFinishWithTheScreenTheReportAndTheTerminalRestored) {
  copy_examples(work_);
  TmuxSession tmux(work_.path());
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  type_example_paths(tmux);
  ASSERT_EQ(tmux.exit_status(), 0);

  const Ending ending = ending_of(tmux.lines(true));
  EXPECT_EQ(ending.screen, golden_screen());
  EXPECT_EQ(ending.marker, "EXIT=0");
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
  expect_terminal_restored(tmux);
}

// Paths given as arguments are entered as if typed: the screen ends as that of the typed run,
// with the fields not given asked for in turn.
TEST_F(TerminalRun, GivenPathsFinishWithTheScreenOfTheTypedRun) {
  copy_examples(work_);
  {
    TmuxSession tmux(work_.path(), 80, 25, {"LOCAL.DAT", "HOST.DAT", "RNET.CFG"});
    ASSERT_EQ(tmux.exit_status(), 0);
    // The status is recorded before the shell prints its marker.
    ASSERT_TRUE(tmux.wait_for_text("EXIT="));
    EXPECT_EQ(ending_of(tmux.lines(true)).screen, golden_screen());
    EXPECT_EQ(work_.read("compare.rpt"), golden_report());
    expect_terminal_restored(tmux);
  }
  std::filesystem::remove(work_.path() / "compare.rpt");
  TmuxSession tmux(work_.path(), 80, 25, {"LOCAL.DAT"});
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY + 1));
  EXPECT_EQ(tmux.line(kLocalFieldY), golden_screen()[kLocalFieldY]);
  type_path(tmux, "HOST.DAT");
  type_path(tmux, "RNET.CFG");
  ASSERT_EQ(tmux.exit_status(), 0);
  ASSERT_TRUE(tmux.wait_for_text("EXIT="));
  EXPECT_EQ(ending_of(tmux.lines(true)).screen, golden_screen());
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
}

TEST_F(TerminalRun, CheckListsItsFindingsBelowTheRestoredScreen) {
  copy_examples(work_);
  const std::vector<std::string> piped =
      lines_of(run_program(work_.path(), {"--check"}, "LOCAL.DAT\nHOST.DAT\nRNET.CFG\n").out);
  ASSERT_GT(piped.size(), 26u);
  const std::vector<std::string> findings(piped.begin() + 26, piped.end());
  std::filesystem::remove(work_.path() / "compare.rpt");

  TmuxSession tmux(work_.path(), 80, 25, {"--check"});
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  type_example_paths(tmux);
  ASSERT_EQ(tmux.exit_status(), 4);
  const std::vector<std::string> lines = tmux.lines(true);
  const std::optional<std::size_t> marker = marker_row(lines);
  ASSERT_TRUE(marker);
  // The screen, then the findings as from a pipe (without the pipe's empty line; the terminal
  // wraps the lines longer than 80 columns), then the shell.
  const auto first = std::find(lines.begin(), lines.end(), findings.front().substr(0, 80));
  ASSERT_NE(first, lines.end());
  const std::size_t first_finding = static_cast<std::size_t>(first - lines.begin());
  // The rows come without their trailing blanks, so each row and each finding's last row are
  // padded to the full width: a blank where a line wraps is kept.
  const auto padded = [](std::string text) {
    text.resize((text.size() + 79) / 80 * 80, ' ');
    return text;
  };
  std::string shown, expected;
  for (std::size_t i = first_finding; i < *marker; ++i) shown += padded(lines[i]);
  for (const std::string& finding : findings) expected += padded(finding);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(screen_above(lines, first_finding), golden_screen());
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
  expect_terminal_restored(tmux);
}

// What went wrong is told on standard error below the restored screen, which keeps its own
// text; a note longer than the terminal is wide wraps onto the next row.
TEST_F(TerminalRun, NotesStandBelowTheRestoredScreen) {
  const struct {
    const char* local;
    int status;
    int screen_row;  // from 1
    const char* screen_text;
    const char* note;
  } cases[] = {
      {"nope.dat", 1, 20, "    File:nope.dat not found", "zambro: nope.dat: not found"},
      {"SHORT.DAT", 2, 13, "Input past end of file in module CTLCHECK at address 3000:0020",
       "zambro: SHORT.DAT:2: the file ends where a line of the BBS's details is due (Input past "
       "end of file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.local);
    ScratchDirectory work;  // one each, for the script's files of the run
    copy_examples(work);
    work.write("SHORT.DAT", "one line\r\n");
    TmuxSession tmux(work.path());
    ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
    for (const char* path : {c.local, "HOST.DAT", "RNET.CFG"}) type_path(tmux, path);
    if (c.status == 2) {
      ASSERT_TRUE(tmux.wait_for_text("Hit any key to return to system"));
      answer_key_wait(tmux);
    }
    ASSERT_EQ(tmux.exit_status(), c.status);
    const std::vector<std::string> lines = tmux.lines(true);
    const std::optional<std::size_t> marker = marker_row(lines);
    ASSERT_TRUE(marker);
    const auto note_row = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("zambro: ");
    });
    ASSERT_NE(note_row, lines.end());
    const auto note_start = static_cast<std::size_t>(note_row - lines.begin());
    std::string note;
    for (std::size_t i = note_start; i < *marker; ++i) note += lines[i];
    EXPECT_EQ(note, c.note);
    const std::vector<std::string> screen = screen_above(lines, note_start);
    ASSERT_EQ(screen.size(), kScreenRows);
    EXPECT_EQ(screen[static_cast<std::size_t>(c.screen_row - 1)], c.screen_text);
    expect_terminal_restored(tmux);
  }
}

TEST_F(TerminalRun, FinishedScreenShowsEveryRegionInItsColours) {
  copy_examples(work_);
  TmuxSession tmux(work_.path());
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  type_example_paths(tmux);
  ASSERT_EQ(tmux.exit_status(), 0);
  const std::vector<PaneRow> screen = final_screen_in_colour(tmux);
  ASSERT_EQ(screen.size(), kScreenRows);
  auto cell = [&](int row, int column) {
    const PaneRow& r = screen[static_cast<std::size_t>(row - 1)];
    return static_cast<std::size_t>(column) <= r.size() ? r[static_cast<std::size_t>(column - 1)]
                                                        : PaneCell{};
  };
  struct Region {
    const char* what;
    int row, first_column, last_column;
    Pen pen;
  };
  const Region regions[] = {
      {"frame top", 1, 1, 79, {92, 40}},
      {"frame bottom", 7, 1, 79, {92, 40}},
      {"frame left", 4, 1, 1, {92, 40}},
      {"frame right", 4, 79, 79, {92, 40}},
      {"title", 3, 18, 62, {97, 40}},
      {"local label", 9, 5, 22, {93, 44}},
      {"host label", 10, 5, 22, {93, 44}},
      {"config label", 11, 5, 22, {93, 44}},
      {"local bar", 9, 25, 64, {34, 47}},
      {"host bar", 10, 25, 64, {34, 47}},
      {"config bar", 11, 25, 64, {34, 47}},
      {"local count", 13, 5, 40, {97, 40}},
      {"first result row", 15, 1, 69, {97, 40}},
      {"completion", 24, 21, 58, {93, 44, true}},
  };
  for (const Region& region : regions) {
    for (int column = region.first_column; column <= region.last_column; ++column) {
      EXPECT_EQ(cell(region.row, column).pen, region.pen)
          << region.what << " at row " << region.row << ", column " << column;
    }
  }
  EXPECT_FALSE(cell(24, 20).pen.blink);
  EXPECT_FALSE(cell(24, 59).pen.blink);
}

// ---- Editing a field ----

struct EditCase {
  std::string name;
  std::vector<Keystroke> keys;
  int cursor_index;  // where the cursor waits in the field after the keys
  std::string bar;   // what the bar shows after Enter, trailing blanks cut
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalEdit : public TerminalRun, public testing::WithParamInterface<EditCase> {};

TEST_P(TerminalEdit, KeysEditTheFieldAndTheBarShowsTheResult) {
  const EditCase& c = GetParam();
  const bool home_or_end = std::any_of(c.keys.begin(), c.keys.end(), [](const Keystroke& k) {
    return !k.literal && (k.text == "Home" || k.text == "End");
  });
  if (kWindowsConsole && home_or_end) {
    GTEST_SKIP() << "wine's console drops Home and End as tmux sends them (ESC [1~, ESC [4~)";
  }
  TmuxSession tmux(work_.path());
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  for (const Keystroke& k : c.keys) {
    // The text typed before an Esc is on the screen first, so that the wait after it cannot
    // pass before the key was read.
    if (!k.literal && k.text == "Escape") {
      ASSERT_TRUE(tmux.wait_until([&] { return tmux.line(8) != kLocalLabel.substr(0, 22); }));
    }
    send(tmux, k);
    // A lone ESC is told from the start of a key's sequence by a pause: let it pass before
    // the next key, or the two would read as Alt and a letter.
    if (!k.literal && k.text == "Escape") {
      ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
      ASSERT_TRUE(tmux.wait_until([&] { return tmux.line(8) == kLocalLabel.substr(0, 22); }));
    }
  }
  EXPECT_TRUE(tmux.wait_for_cursor(kFieldX + c.cursor_index, kLocalFieldY))
      << tmux.format("#{cursor_x} #{cursor_y} #{cursor_flag}");
  // Older tmux versions do not tell the cursor's shape; the format is then empty. The shape
  // follows the cursor's move in the frame, so it is waited for as well.
  if (const std::string style = tmux.format("#{cursor_style}"); !style.empty()) {
    const auto toggles = std::count_if(c.keys.begin(), c.keys.end(), [](const Keystroke& k) {
      return !k.literal && k.text == "IC";
    });
    const std::string shape = toggles % 2 == 1 ? "block" : "underline";
    EXPECT_TRUE(tmux.wait_until([&] { return tmux.format("#{cursor_style}") == shape; }))
        << tmux.format("#{cursor_style}") << " instead of " << shape;
  }
  tmux.press("Enter");
  EXPECT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY + 1));
  EXPECT_EQ(tmux.line(8), kLocalLabel + c.bar);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalEdit,
    testing::Values(
        EditCase{"TypedAsIs", {text("local.dat")}, 9, "LOCAL.DAT"},
        EditCase{"DeleteUnderThenInsert",
                 {text("hxst.dat"), key("Home"), key("Right"), key("DC"), key("IC"), text("o")},
                 2,
                 "HOST.DAT"},
        EditCase{
            "OverwriteIsTheStartMode", {text("xOCAL.DAT"), key("Home"), text("L")}, 1, "LOCAL.DAT"},
        EditCase{"InsertShiftsTheRest",
                 {text("LCAL.DAT"), key("Home"), key("Right"), key("IC"), text("O")},
                 2,
                 "LOCAL.DAT"},
        EditCase{
            "BackspaceLeftOfTheCursor",
            {text("LOCALL.DAT"), key("Left"), key("Left"), key("Left"), key("Left"), key("BSpace")},
            5,
            "LOCAL.DAT"},
        EditCase{"EndAfterHome", {text("LOCAL.DAT"), key("Home"), key("End")}, 9, "LOCAL.DAT"},
        EditCase{"RightAtTheEndTypesABlank", {text("AB"), key("Right"), text("C")}, 4, "AB C"},
        EditCase{"TabToTheNextMultipleOfEight", {text("A"), key("Tab"), text("B")}, 9, "A       B"},
        EditCase{"WordMoves",
                 {text("ho.st.dat"), key("C-Left"), key("C-Left"), key("BSpace"), key("C-Right")},
                 5,
                 "HOST.DAT"},
        EditCase{"CtrlEndDeletesToTheEnd",
                 {text("LOCAL.DATjunk"), key("Left"), key("Left"), key("Left"), key("Left"),
                  key("C-End")},
                 9,
                 "LOCAL.DAT"},
        EditCase{"EscapeClears", {text("garbage"), key("Escape"), text("HOST.DAT")}, 8, "HOST.DAT"},
        EditCase{"ReadlineSynonyms",
                 {text("xlocal.datjunk"), key("C-a"), key("C-d"), key("C-e"), key("C-b"),
                  key("C-b"), key("C-b"), key("C-b"), key("C-k"), key("C-f"), key("BSpace")},
                 9,
                 "LOCAL.DAT"},
        EditCase{"CtrlUClears", {text("junk"), key("C-u"), text("RNET.CFG")}, 8, "RNET.CFG"}),
    [](const testing::TestParamInfo<EditCase>& test) { return test.param.name; });

// ---- Ctrl-C ----

TEST_F(TerminalRun, CtrlCBreaksOffAndOneKeyEndsWithStatus3) {
  copy_examples(work_);
  TmuxSession tmux(work_.path());
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  type_path(tmux, "LOCAL.DAT");
  tmux.type("HO");
  // Wine's console hears of Ctrl-C from the Unix terminal as a signal, which may overtake the
  // keys typed just before it: they are seen first.
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX + 2, kLocalFieldY + 1));
  tmux.press("C-c");
  ASSERT_TRUE(tmux.wait_for_text("Hit any key to return to system"));
  EXPECT_EQ(tmux.line(9), "     Host Control DAT:  HO*Break*");
  answer_key_wait(tmux);
  ASSERT_EQ(tmux.exit_status(), 3);
  const Ending ending = ending_of(tmux.lines(true));
  EXPECT_EQ(ending.screen, pipe_screen(work_, "LOCAL.DAT\nHO\x03x"));
  EXPECT_EQ(ending.marker, "EXIT=3");
  EXPECT_FALSE(work_.exists("compare.rpt"));
  expect_terminal_restored(tmux);
}

// ---- Standard output elsewhere ----

struct RedirectCase {
  std::string name;
  std::vector<std::string> options;   // of zambro
  std::vector<std::string> redirect;  // the shell's words after them
  bool status_is_zambros;             // in a pipeline the shell sees the last command's
  friend void PrintTo(const RedirectCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalRedirect : public TerminalRun, public testing::WithParamInterface<RedirectCase> {};

// With standard output not the terminal, the screen is drawn on the terminal all the same, and
// standard output gets what an unattended run writes.
TEST_P(TerminalRedirect, DrawsOnTheTerminalAndWritesTheResultsToStandardOutput) {
  if (kWindowsConsole) GTEST_SKIP() << "on Windows such a run is unattended (the test below)";
  const RedirectCase& c = GetParam();
  copy_examples(work_);
  const std::string typed = "LOCAL.DAT\nHOST.DAT\nRNET.CFG\n";
  const ProgramResult piped = run_program(work_.path(), c.options, typed);
  std::filesystem::remove(work_.path() / "compare.rpt");
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), c.redirect.begin(), c.redirect.end());
  TmuxSession tmux(work_.path(), 80, 25, arguments);
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  type_example_paths(tmux);
  const std::optional<int> status = tmux.exit_status();
  ASSERT_TRUE(status);
  if (c.status_is_zambros) {
    EXPECT_EQ(*status, piped.exit_status);
  }
  const Ending ending = ending_of(tmux.lines(true));
  EXPECT_EQ(ending.screen, golden_screen());
  EXPECT_EQ(work_.read("out.txt"), piped.out);
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
  expect_terminal_restored(tmux);
}

// True while the terminal device at `path` reads whole lines, as a shell leaves it.
bool in_canonical_mode(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  termios modes{};
  const bool canonical = ::tcgetattr(fd, &modes) != 0 || (modes.c_lflag & ICANON) != 0;
  ::close(fd);
  return canonical;
}

// On Windows a run whose standard output is not the console is unattended: the paths are read
// as lines typed at the console, nothing is drawn, and standard output gets what it gets from
// a pipe.
TEST_P(TerminalRedirect, OnAWindowsConsoleRunsUnattended) {
  if (!kWindowsConsole) GTEST_SKIP() << "a POSIX terminal draws the screen (the test above)";
  const RedirectCase& c = GetParam();
  copy_examples(work_);
  const ProgramResult piped =
      run_program(work_.path(), c.options, "LOCAL.DAT\nHOST.DAT\nRNET.CFG\n");
  std::filesystem::remove(work_.path() / "compare.rpt");
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), c.redirect.begin(), c.redirect.end());
  TmuxSession tmux(work_.path(), 80, 25, arguments);
  // Wine's console takes the terminal over as it starts, dropping what was typed before: the
  // typing waits until it has.
  const std::string pane_tty = tmux.format("#{pane_tty}");
  ASSERT_TRUE(tmux.wait_until([&] { return !in_canonical_mode(pane_tty); }));
  type_example_paths(tmux);
  const std::optional<int> status = tmux.exit_status();
  ASSERT_TRUE(status);
  if (c.status_is_zambros) {
    EXPECT_EQ(*status, piped.exit_status);
  }
  EXPECT_EQ(tmux.line(0), "LOCAL.DAT") << "only the console's echo of the typing";
  EXPECT_EQ(work_.read("out.txt"), piped.out);
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
}

INSTANTIATE_TEST_SUITE_P(
    Redirects, TerminalRedirect,
    testing::Values(
        RedirectCase{"ToAFile", {}, {">", "out.txt"}, true},
        RedirectCase{"AnsiToAFile", {"--screen=ansi"}, {">", "out.txt"}, true},
        RedirectCase{"NoScreenCheckToAFile", {"--screen=none", "--check"}, {">", "out.txt"}, true},
        RedirectCase{"CheckThroughCat", {"--check"}, {"|", "cat", ">", "out.txt"}, false},
        RedirectCase{"JsonToAFile", {"--json"}, {">", "out.txt"}, true}),
    [](const testing::TestParamInfo<RedirectCase>& test) { return test.param.name; });

// Without a controlling terminal to draw on, the run is unattended: the paths are read as lines
// from the terminal on standard input and nothing is drawn.
TEST_F(TerminalRun, WithoutAControllingTerminalTheRunIsUnattended) {
  if (kWindowsConsole) GTEST_SKIP() << "Windows has no controlling terminal to leave (setsid)";
  copy_examples(work_);
  const std::string typed = "LOCAL.DAT\nHOST.DAT\nRNET.CFG\n";
  const ProgramResult piped = run_program(work_.path(), {}, typed);
  std::filesystem::remove(work_.path() / "compare.rpt");
  TmuxSession tmux(work_.path(), 80, 25, {">", "out.txt"}, false, "export LAUNCHER=setsid");
  ASSERT_TRUE(tmux.zambro_pid());
  type_example_paths(tmux);
  ASSERT_EQ(tmux.exit_status(), 0);
  std::vector<std::string> echo_only = {"LOCAL.DAT", "HOST.DAT", "RNET.CFG", "EXIT=0"};
  echo_only.resize(kScreenRows);
  EXPECT_EQ(tmux.lines(), echo_only) << "only the terminal's echo of the typing";
  EXPECT_EQ(work_.read("out.txt"), piped.out);
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
}

// ---- A terminal without escape sequences ----

// The pane's shell sets TERM, then waits for the test to start logging what the pane is sent.
// A shell whose child Ctrl-C ended would end itself too, before it records the status, unless
// it traps the signal (a trap, unlike an ignored signal, is not passed on to zambro).
std::string line_mode_setup(const std::string& term_setting) {
  return term_setting + "\ntrap true INT\nwhile [ ! -e go ]; do sleep 0.01; done";
}

struct LineModeCase {
  std::string name;
  std::string term_setting;
  friend void PrintTo(const LineModeCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalLineMode : public TerminalRun, public testing::WithParamInterface<LineModeCase> {
 protected:
  void SetUp() override {
    TerminalRun::SetUp();
    if (kWindowsConsole)
      GTEST_SKIP() << "a Windows console takes escape sequences whatever TERM says";
  }
  // Starts zambro with the case's TERM and every byte it sends logged.
  std::unique_ptr<TmuxSession> start() {
    auto tmux = std::make_unique<TmuxSession>(work_.path(), 80, 25, std::vector<std::string>{},
                                              false, line_mode_setup(GetParam().term_setting));
    tmux->log_output_to(work_.path() / "sent.log");
    work_.write("go", "");
    return tmux;
  }
  bool escape_sent() const { return work_.read("sent.log").find('\x1b') != std::string::npos; }
};

// Each path is asked for by its label and typed with the terminal's own echo; the final screen
// follows as text, and no escape sequence is ever sent.
TEST_P(TerminalLineMode, AsksLineByLineAndPrintsTheFinalScreen) {
  copy_examples(work_);
  const std::unique_ptr<TmuxSession> tmux = start();
  ASSERT_TRUE(tmux->wait_for_text("Local Control DAT:"));
  type_path(*tmux, "LOCAL.DAT");
  ASSERT_TRUE(tmux->wait_for_text("Host Control DAT:"));
  type_path(*tmux, "HOST.DAT");
  ASSERT_TRUE(tmux->wait_for_text("RNET Config File:"));
  type_path(*tmux, "RNET.CFG");
  ASSERT_EQ(tmux->exit_status(), 0);
  const std::vector<std::string> lines = tmux->lines(true);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{"Local Control DAT: LOCAL.DAT", "Host Control DAT: HOST.DAT",
                                      "RNET Config File: RNET.CFG", ""}));
  const Ending ending = ending_of(lines);
  EXPECT_EQ(ending.screen, golden_screen());
  EXPECT_EQ(ending.marker, "EXIT=0");
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
  EXPECT_EQ(tmux->stty_after(), tmux->stty_before());
  // The log holds what was sent, the final screen's last line included.
  EXPECT_TRUE(tmux->wait_until([&] {
    return work_.read("sent.log").find("CONTROL.DAT comparision in COMPARE.RPT") !=
           std::string::npos;
  }));
  EXPECT_FALSE(escape_sent());
}

// "Hit any key" cannot be seen before the final screen is printed, so a fault waits for none.
TEST_P(TerminalLineMode, AFaultEndsTheRunWithoutAKeyWait) {
  copy_examples(work_);
  work_.write("SHORT.DAT", "only\r\nthree\r\nlines\r\n");
  const std::unique_ptr<TmuxSession> tmux = start();
  ASSERT_TRUE(tmux->wait_for_text("Local Control DAT:"));
  type_path(*tmux, "SHORT.DAT");
  type_path(*tmux, "HOST.DAT");
  type_path(*tmux, "RNET.CFG");
  ASSERT_EQ(tmux->exit_status(), 2);
  // The final screen, then the fault's note on standard error (wrapped by the terminal when
  // longer than a row), then the shell.
  const std::vector<std::string> lines = tmux->lines(true);
  const std::optional<std::size_t> marker = marker_row(lines);
  ASSERT_TRUE(marker && *marker > 0);
  std::size_t note = *marker - 1;
  while (note > 0 && !lines[note].starts_with("zambro: ")) --note;
  EXPECT_TRUE(lines[note].starts_with("zambro: SHORT.DAT")) << lines[note];
  EXPECT_EQ(screen_above(lines, note), pipe_screen(work_, "SHORT.DAT\nHOST.DAT\nRNET.CFG\n"));
  EXPECT_FALSE(escape_sent());
}

// A typed line passes the checks of a line from a pipe: one that no field could take ends the
// run before anything is opened.
TEST_P(TerminalLineMode, AnUntypableLineEndsTheRunAsFromAPipe) {
  copy_examples(work_);
  const std::unique_ptr<TmuxSession> tmux = start();
  ASSERT_TRUE(tmux->wait_for_text("Local Control DAT:"));
  type_path(*tmux, "LOCAL.DAT");
  ASSERT_TRUE(tmux->wait_for_text("Host Control DAT:"));
  type_path(*tmux, "\xe6\x97\xa5.DAT");
  ASSERT_EQ(tmux->exit_status(), 3);
  EXPECT_TRUE(tmux->wait_for_text("input line 2: U+65E5 is not in code page 437"));
  EXPECT_FALSE(work_.exists("compare.rpt"));
  EXPECT_FALSE(escape_sent());
}

// Ctrl-C is the terminal's own interrupt there: the run ends by SIGINT.
TEST_P(TerminalLineMode, CtrlCEndsTheRunBySigint) {
  copy_examples(work_);
  const std::unique_ptr<TmuxSession> tmux = start();
  ASSERT_TRUE(tmux->wait_for_text("Local Control DAT:"));
  tmux->type("LOC");
  tmux->press("C-c");
  ASSERT_EQ(tmux->exit_status(), 128 + SIGINT);
  EXPECT_FALSE(work_.exists("compare.rpt"));
  EXPECT_EQ(tmux->stty_after(), tmux->stty_before());
  EXPECT_FALSE(escape_sent());
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalLineMode,
                         testing::Values(LineModeCase{"Dumb", "export TERM=dumb"},
                                         LineModeCase{"Unset", "unset TERM"},
                                         LineModeCase{"Empty", "export TERM="}),
                         [](const testing::TestParamInfo<LineModeCase>& test) {
                           return test.param.name;
                         });

// ---- Signals from outside ----

// One period of the generated configuration: matched pairs, and one pairing neither side has.
const std::string kConfigPeriod =
    "CONVERT=3,103\r\nCONVERT=4,104\r\nCONVERT=5,105\r\nCONVERT=12,112\r\nCONVERT=6,106\r\n"
    "CONVERT=7,107\r\nCONVERT=8,108\r\nCONVERT=9,109\r\n";
constexpr std::size_t kPeriods = 250'000;  // two million CONVERT lines

void write_big_config(const fs::path& path, std::size_t periods = kPeriods) {
  std::string chunk;
  for (int i = 0; i < 1000; ++i) chunk += kConfigPeriod;
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < periods / 1000; ++i) out << chunk;
}

// The size of the report so far; 0 while there is none.
std::uintmax_t report_size(const ScratchDirectory& work) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(work.path() / "compare.rpt", error);
  return error ? 0 : size;
}

// The report of one period, from a pipe run: its heading and rows, each with its CR LF.
struct ReportShape {
  std::string heading;
  std::vector<std::string> rows;
};

ReportShape report_of_one_period() {
  ScratchDirectory reference;
  copy_examples(reference);
  reference.write("ONE.CFG", kConfigPeriod);
  run_program(reference.path(), {}, "LOCAL.DAT\nHOST.DAT\nONE.CFG\n");
  const std::string report = reference.read("compare.rpt");
  ReportShape shape;
  std::size_t at = 0;
  for (int line = 0; line < 3; ++line) at = report.find("\r\n", at) + 2;
  shape.heading = report.substr(0, at);
  for (std::size_t end; (end = report.find("\r\n", at)) != std::string::npos; at = end + 2) {
    shape.rows.push_back(report.substr(at, end + 2 - at));
  }
  return shape;
}

// The size of the whole report of `periods` periods.
std::uintmax_t full_report_size(const ReportShape& shape, std::size_t periods) {
  std::uintmax_t period = 0;
  for (const std::string& row : shape.rows) period += row.size();
  return shape.heading.size() + periods * period;
}

// Checks that the report is the heading and whole rows, the start of what a full run writes;
// answers the number of rows.
std::size_t expect_prefix_of_full_report(const std::string& report, const ReportShape& shape) {
  EXPECT_TRUE(report.starts_with(shape.heading));
  if (!report.starts_with(shape.heading) || shape.rows.empty()) return 0;
  std::size_t rows = 0;
  for (std::size_t at = shape.heading.size(); at < report.size(); ++rows) {
    const std::string& row = shape.rows[rows % shape.rows.size()];
    if (report.compare(at, row.size(), row) != 0) {
      ADD_FAILURE() << "row " << rows << " is not the full run's: "
                    << report.substr(at, std::min<std::size_t>(row.size(), report.size() - at));
      return rows;
    }
    at += row.size();
  }
  return rows;
}

enum class Phase { kFieldWaits, kWindowFills };

struct SignalCase {
  std::string name;
  int signal_number;
  Phase phase;
  friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalSignal : public TerminalRun, public testing::WithParamInterface<SignalCase> {
 protected:
  void SetUp() override {
    TerminalRun::SetUp();
    if (kWindowsConsole) GTEST_SKIP() << "Windows has no POSIX signals";
  }
};

TEST_P(TerminalSignal, EndsTheRunByTheSignalAndRestoresTheTerminal) {
  const SignalCase& c = GetParam();
  copy_examples(work_);
  ReportShape shape;
  if (c.phase == Phase::kWindowFills) {
    shape = report_of_one_period();
    ASSERT_FALSE(shape.rows.empty());
    write_big_config(work_.path() / "BIG.CFG");
  }
  TmuxSession tmux(work_.path());
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  const std::optional<pid_t> pid = tmux.zambro_pid();
  ASSERT_TRUE(pid);
  if (c.phase == Phase::kFieldWaits) {
    tmux.type("LOC");
    ASSERT_TRUE(tmux.wait_for_cursor(kFieldX + 3, kLocalFieldY));
  } else {
    type_path(tmux, "LOCAL.DAT");
    type_path(tmux, "HOST.DAT");
    type_path(tmux, "BIG.CFG");
    ASSERT_TRUE(tmux.wait_until([&] { return report_size(work_) > shape.heading.size(); }));
    // The cursor is hidden while the window fills: a report still short of its last row after
    // the look shows that the look was taken then.
    const bool cursor_shown = tmux.cursor().shown;
    if (report_size(work_) < full_report_size(shape, kPeriods)) {
      EXPECT_FALSE(cursor_shown) << "while the window fills";
    }
  }
  ::kill(*pid, c.signal_number);
  const std::optional<int> status = tmux.exit_status();
  ASSERT_TRUE(status);
  const Ending ending = ending_of(tmux.lines(true));
  ASSERT_EQ(ending.screen.size(), kScreenRows);
  const std::vector<std::string> golden = golden_screen();
  for (std::size_t row = 0; row < 7; ++row)
    EXPECT_EQ(ending.screen[row], golden[row]) << "title row " << row;
  expect_terminal_restored(tmux);

  if (c.phase == Phase::kFieldWaits) {
    EXPECT_EQ(*status, 128 + c.signal_number);
    EXPECT_EQ(ending.marker, "EXIT=" + std::to_string(128 + c.signal_number));
    EXPECT_EQ(ending.screen[8], kLocalLabel + "LOC");
    EXPECT_EQ(ending.screen[9], "     Host Control DAT:");
    for (std::size_t row = 11; row < kScreenRows; ++row) EXPECT_EQ(ending.screen[row], "") << row;
    EXPECT_FALSE(work_.exists("compare.rpt"));
    return;
  }
  const std::size_t rows = expect_prefix_of_full_report(work_.read("compare.rpt"), shape);
  if (*status == 0) {
    // The run was done before the signal came: then the report must be whole.
    EXPECT_EQ(rows, kPeriods * shape.rows.size());
  } else {
    // Whole rows, all of them when the signal came after the last one.
    EXPECT_EQ(*status, 128 + c.signal_number);
    EXPECT_LE(rows, kPeriods * shape.rows.size());
  }
  EXPECT_EQ(ending.marker, "EXIT=" + std::to_string(*status));
  EXPECT_EQ(ending.screen[8], golden[8]);
  EXPECT_EQ(ending.screen[9], golden[9]);
  EXPECT_EQ(ending.screen[10], "     RNET Config File:  BIG.CFG");
  // The window rows hold nothing but rows of the report.
  for (std::size_t row = 14; row < 23; ++row) {
    const std::string& shown = ending.screen[row];
    if (shown.empty()) continue;
    bool known = false;
    for (const std::string& report_row : shape.rows) {
      known |= report_row.substr(0, report_row.find_last_not_of(" \r\n") + 1) == shown;
    }
    EXPECT_TRUE(known) << "window row " << row + 1 << ": " << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TerminalSignal,
    testing::Values(SignalCase{"TermWhileAFieldWaits", SIGTERM, Phase::kFieldWaits},
                    SignalCase{"HupWhileAFieldWaits", SIGHUP, Phase::kFieldWaits},
                    SignalCase{"IntWhileAFieldWaits", SIGINT, Phase::kFieldWaits},
                    SignalCase{"TermWhileTheWindowFills", SIGTERM, Phase::kWindowFills},
                    SignalCase{"HupWhileTheWindowFills", SIGHUP, Phase::kWindowFills},
                    SignalCase{"IntWhileTheWindowFills", SIGINT, Phase::kWindowFills},
                    SignalCase{"PipeWhileAFieldWaits", SIGPIPE, Phase::kFieldWaits},
                    SignalCase{"Usr1WhileAFieldWaits", SIGUSR1, Phase::kFieldWaits},
                    SignalCase{"Usr2WhileAFieldWaits", SIGUSR2, Phase::kFieldWaits},
                    SignalCase{"AlrmWhileAFieldWaits", SIGALRM, Phase::kFieldWaits},
                    SignalCase{"XfszWhileAFieldWaits", SIGXFSZ, Phase::kFieldWaits},
                    SignalCase{"PipeWhileTheWindowFills", SIGPIPE, Phase::kWindowFills},
                    SignalCase{"Usr1WhileTheWindowFills", SIGUSR1, Phase::kWindowFills},
                    SignalCase{"Usr2WhileTheWindowFills", SIGUSR2, Phase::kWindowFills},
                    SignalCase{"AlrmWhileTheWindowFills", SIGALRM, Phase::kWindowFills},
                    SignalCase{"XfszWhileTheWindowFills", SIGXFSZ, Phase::kWindowFills}),
    [](const testing::TestParamInfo<SignalCase>& test) { return test.param.name; });

// Ctrl-C typed while the window fills breaks off the run as in a field: "*Break*" below the
// last row shown, the key wait, status 3, and a report of whole rows.
TEST_F(TerminalRun, CtrlCWhileTheWindowFillsBreaksOff) {
  const ReportShape shape = report_of_one_period();
  ASSERT_FALSE(shape.rows.empty());
  // A run that is done before the key comes is run again on four times the lines.
  for (std::size_t periods = kPeriods; periods <= 16 * kPeriods; periods *= 4) {
    ScratchDirectory work;  // one each, for the script's files of the run
    copy_examples(work);
    write_big_config(work.path() / "BIG.CFG", periods);
    TmuxSession tmux(work.path());
    ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
    type_path(tmux, "LOCAL.DAT");
    type_path(tmux, "HOST.DAT");
    type_path(tmux, "BIG.CFG");
    ASSERT_TRUE(tmux.wait_until([&] { return report_size(work) > shape.heading.size(); }));
    tmux.press("C-c");
    ASSERT_TRUE(tmux.wait_until([&] {
      return work.exists("exit.status") ||
             tmux.wait_for_text("Hit any key to return to system", TmuxSession::Milliseconds(0));
    })) << "neither the key wait nor the end came";
    if (work.exists("exit.status")) {
      // The key came after the last row; the shell's own process took it.
      EXPECT_EQ(expect_prefix_of_full_report(work.read("compare.rpt"), shape),
                periods * shape.rows.size());
      continue;
    }
    answer_key_wait(tmux);
    ASSERT_EQ(tmux.exit_status(), 3);
    const Ending ending = ending_of(tmux.lines(true));
    ASSERT_EQ(ending.screen.size(), kScreenRows);
    EXPECT_EQ(ending.marker, "EXIT=3");
    // The window is rows 15 to 23; the key wait's line follows the break's.
    const auto window_end = ending.screen.begin() + 23;
    const auto broken_row =
        std::find(ending.screen.begin() + 14, window_end, std::string("*Break*"));
    ASSERT_NE(broken_row, window_end) << "no *Break* in the window";
    EXPECT_EQ(*(broken_row + 1), "Hit any key to return to system");
    const std::size_t rows = expect_prefix_of_full_report(work.read("compare.rpt"), shape);
    EXPECT_LE(rows, periods * shape.rows.size());
    expect_terminal_restored(tmux);
    return;
  }
  FAIL() << "every run was done before Ctrl-C came";
}

TEST_F(TerminalRun, ClosingThePaneEndsTheProgram) {
  TmuxSession tmux(work_.path());
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  const std::optional<pid_t> pid = tmux.zambro_pid();
  ASSERT_TRUE(pid);
  ASSERT_FALSE(process_ended(*pid));
  tmux.kill_pane();
  EXPECT_TRUE(tmux.wait_until([&] { return process_ended(*pid); }));
}

// ---- Terminal size ----

constexpr const char* kWineKeepsItsSize =
    "wine's console keeps the size the terminal had when it started";

const std::string kTooSmallNotice =
    "zambro needs a terminal of at least 80 x 24; this one is 70 x 20.";

// Checks that the program waits for keys while `typed` stays in the terminal unread. Wine's
// console reads the terminal itself and keeps the keys in its own buffer: there only the wait
// is seen.
void expect_keys_wait_unread(const TmuxSession& tmux, std::string_view typed) {
  if (!kWindowsConsole) {
    EXPECT_TRUE(tmux.wait_until([&] {
      return tmux.unread_input() == static_cast<int>(typed.size());
    })) << "keys were read unseen: "
        << tmux.unread_input() << " of " << typed.size() << " bytes left";
  }
  EXPECT_TRUE(tmux.waits_for_input()) << "keys were acted on unseen";
}

// Keys typed while the screen cannot be seen wait unread, and are taken once it can.
TEST_F(TerminalRun, TooSmallATerminalAsksForRoomUntilItIsResized) {
  copy_examples(work_);
  TmuxSession tmux(work_.path(), 70, 20);
  ASSERT_TRUE(tmux.wait_for_text(kTooSmallNotice));
  EXPECT_FALSE(tmux.cursor().shown);
  type_example_paths(tmux);
  expect_keys_wait_unread(tmux, "LOCAL.DAT\rHOST.DAT\rRNET.CFG\r");
  EXPECT_FALSE(work_.exists("compare.rpt"));
  if (kWindowsConsole) GTEST_SKIP() << kWineKeepsItsSize;
  tmux.resize(80, 25);
  ASSERT_EQ(tmux.exit_status(), 0);
  const Ending ending = ending_of(tmux.lines(true));
  EXPECT_EQ(ending.screen, golden_screen());
  EXPECT_EQ(ending.marker, "EXIT=0");
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
}

// Lines as a terminal of `columns` shows them: each cut into rows of that many glyphs, trailing
// blanks dropped as tmux drops them.
std::vector<std::string> wrapped(const std::vector<std::string>& lines, std::size_t columns) {
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    std::string row;
    std::size_t glyphs = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const bool starts_glyph = (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
      if (starts_glyph && glyphs++ == columns) {
        rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
        row.clear();
        glyphs = 1;
      }
      row += line[i];
    }
    rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
  }
  return rows;
}

// A run that ends while the terminal is too small prints its final screen below the notice:
// here a signal ends it, and the screen shows that the typed keys were never taken.
TEST_F(TerminalRun, ARunEndingTooSmallPrintsItsFinalScreen) {
  if (kWindowsConsole) GTEST_SKIP() << "the run is ended by a POSIX signal, which Windows has not";
  copy_examples(work_);
  TmuxSession tmux(work_.path(), 70, 20);
  ASSERT_TRUE(tmux.wait_for_text(kTooSmallNotice));
  const std::optional<pid_t> pid = tmux.zambro_pid();
  ASSERT_TRUE(pid);
  type_path(tmux, "LOCAL.DAT");
  expect_keys_wait_unread(tmux, "LOCAL.DAT\r");
  ::kill(*pid, SIGTERM);
  ASSERT_EQ(tmux.exit_status(), 128 + SIGTERM);
  std::vector<std::string> expected = golden_screen();
  expected[8] = kLocalLabel.substr(0, 22);
  expected[9] = "     Host Control DAT:";
  expected[10] = "     RNET Config File:";
  for (std::size_t row = 11; row < kScreenRows; ++row) expected[row].clear();
  expected = wrapped(expected, 70);
  const std::vector<std::string> lines = tmux.lines(true);
  const auto notice = std::find(lines.begin(), lines.end(), kTooSmallNotice);
  ASSERT_NE(notice, lines.end());
  ASSERT_GE(static_cast<std::size_t>(lines.end() - notice), expected.size() + 1);
  EXPECT_EQ(std::vector<std::string>(notice + 1, notice + 1 + static_cast<long>(expected.size())),
            expected);
  expect_terminal_restored(tmux);
}

// The most common terminal size: the whole run is seen on rows 1 to 24.
TEST_F(TerminalRun, TwentyFourRowsShowTheWholeRun) {
  copy_examples(work_);
  TmuxSession tmux(work_.path(), 80, 24);
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  EXPECT_EQ(tmux.line(0), golden_screen()[0]);
  type_example_paths(tmux);
  ASSERT_EQ(tmux.exit_status(), 0);
  const std::vector<std::string> lines = tmux.lines(true);
  const std::optional<std::size_t> marker = marker_row(lines);
  ASSERT_TRUE(marker);
  ASSERT_GE(*marker, kScreenRows - 1);
  const std::vector<std::string> shown(lines.begin() + static_cast<long>(*marker - 24),
                                       lines.begin() + static_cast<long>(*marker));
  const std::vector<std::string> golden = golden_screen();
  EXPECT_EQ(shown, std::vector<std::string>(golden.begin(), golden.begin() + 24));
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
  expect_terminal_restored(tmux);
}

// A fault after the window has filled puts its key wait on row 25: on 24 rows the screen then
// shows rows 2 to 25.
TEST_F(TerminalRun, TwentyFourRowsShowAFaultAndItsKeyWait) {
  copy_examples(work_);
  const std::string pairings = work_.read("RNET.CFG");
  work_.write("LONG.CFG", pairings + pairings + pairings + std::string(40'000, 'a') + "\r\n");
  TmuxSession tmux(work_.path(), 80, 24);
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  type_path(tmux, "LOCAL.DAT");
  type_path(tmux, "HOST.DAT");
  type_path(tmux, "LONG.CFG");
  ASSERT_TRUE(tmux.wait_until([&] { return tmux.line(23) == "Hit any key to return to system"; }))
      << testing::PrintToString(tmux.lines());
  const std::vector<std::string> shown = tmux.lines();
  EXPECT_TRUE(shown[21].starts_with("Line longer than 32767 bytes in module")) << shown[21];
  EXPECT_EQ(shown[0], golden_screen()[2]) << "the view starts at row 2 of the scrolled screen";
  answer_key_wait(tmux);
  ASSERT_EQ(tmux.exit_status(), 2);
  expect_terminal_restored(tmux);
}

TEST_F(TerminalRun, AResizeWhileAFieldWaitsRepaintsTheWholeScreen) {
  if (kWindowsConsole) GTEST_SKIP() << kWineKeepsItsSize;
  copy_examples(work_);
  TmuxSession tmux(work_.path());
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  tmux.type("LOC");
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX + 3, kLocalFieldY));
  // Shrinking first puts the notice in place of the screen, so the screen seen after growing
  // is the program's repaint and not what the terminal kept.
  tmux.resize(70, 20);
  ASSERT_TRUE(tmux.wait_for_text("this one is 70 x 20."));
  tmux.resize(100, 30);
  std::vector<std::string> expected = golden_screen();
  expected[8] = kLocalLabel + "LOC";
  expected[9] = "     Host Control DAT:";
  expected[10] = "     RNET Config File:";
  for (std::size_t row = 11; row < kScreenRows; ++row) expected[row].clear();
  expected.resize(30);
  const bool repainted = tmux.wait_until([&] { return tmux.lines() == expected; });
  EXPECT_TRUE(repainted) << testing::PrintToString(tmux.lines());
  EXPECT_TRUE(tmux.wait_for_cursor(kFieldX + 3, kLocalFieldY));
  type_path(tmux, "AL.DAT");
  type_path(tmux, "HOST.DAT");
  type_path(tmux, "RNET.CFG");
  ASSERT_EQ(tmux.exit_status(), 0);
  const Ending ending = ending_of(tmux.lines());
  EXPECT_EQ(ending.screen, golden_screen());
  EXPECT_EQ(ending.marker, "EXIT=0");
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
}

// ---- Stops: Ctrl-Z and job control ----

struct StopCase {
  std::string name;
  bool by_key;  // Ctrl-Z typed, or SIGTSTP sent from outside
  std::vector<std::string> redirect = {};
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalStop : public TerminalRun, public testing::WithParamInterface<StopCase> {
 protected:
  void SetUp() override {
    TerminalRun::SetUp();
    if (kWindowsConsole) GTEST_SKIP() << "a Windows console has no job control";
  }
};

// A stopped program leaves the shell a usable terminal; `fg` brings back the screen exactly as
// it was, and the run goes on.
TEST_P(TerminalStop, GivesTheTerminalBackAndRepaintsOnFg) {
  copy_examples(work_);
  TmuxSession tmux(work_.path(), 80, 25, GetParam().redirect, true);
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  tmux.type("LOC");
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX + 3, kLocalFieldY));
  const std::vector<std::string> before = tmux.settled_lines();
  const std::optional<pid_t> pid = tmux.zambro_pid();
  ASSERT_TRUE(pid);

  if (GetParam().by_key) {
    tmux.press("C-z");
  } else {
    ::kill(*pid, SIGTSTP);
  }
  ASSERT_TRUE(tmux.wait_for_text("STOPPED"));
  EXPECT_EQ(tmux.stty_stopped(), tmux.stty_before());
  EXPECT_TRUE(tmux.cursor().shown);

  type_path(tmux, "fg");
  const bool repainted = tmux.wait_until([&] { return tmux.lines() == before; });
  EXPECT_TRUE(repainted) << testing::PrintToString(tmux.lines());
  EXPECT_TRUE(tmux.wait_for_cursor(kFieldX + 3, kLocalFieldY));
  type_path(tmux, "AL.DAT");
  type_path(tmux, "HOST.DAT");
  type_path(tmux, "RNET.CFG");
  ASSERT_EQ(tmux.exit_status(), 0);
  const Ending ending = ending_of(tmux.lines(true));
  EXPECT_EQ(ending.screen, golden_screen());
  EXPECT_EQ(work_.read("compare.rpt"), golden_report());
  expect_terminal_restored(tmux);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, TerminalStop,
    testing::Values(StopCase{"CtrlZ", true}, StopCase{"SigTstp", false},
                    // The screen on the terminal opened by the program.
                    StopCase{"CtrlZWithOutputToAFile", true, {">", "out.txt"}}),
    [](const testing::TestParamInfo<StopCase>& test) { return test.param.name; });

// A stop while the window fills holds the run where it is; after fg it goes on to the end, and
// the report is whole.
TEST_F(TerminalRun, AStopWhileTheWindowFillsGoesOnAfterFg) {
  if (kWindowsConsole) GTEST_SKIP() << "a Windows console has no job control";
  const ReportShape shape = report_of_one_period();
  ASSERT_FALSE(shape.rows.empty());
  // 400,000 lines: the run goes to its end after fg, also in the sanitizer build. A stop that
  // comes after the last row is tried again on twice the lines.
  for (std::size_t periods = 50'000; periods <= 200'000; periods *= 2) {
    ScratchDirectory work;  // one each, for the script's files of the run
    copy_examples(work);
    write_big_config(work.path() / "BIG.CFG", periods);
    TmuxSession tmux(work.path(), 80, 25, {}, true);
    ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
    const std::optional<pid_t> pid = tmux.zambro_pid();
    ASSERT_TRUE(pid);
    type_path(tmux, "LOCAL.DAT");
    type_path(tmux, "HOST.DAT");
    type_path(tmux, "BIG.CFG");
    ASSERT_TRUE(tmux.wait_until([&] { return report_size(work) > shape.heading.size(); }));
    ::kill(*pid, SIGTSTP);
    ASSERT_TRUE(tmux.wait_until([&] {
      return work.exists("exit.status") ||
             tmux.wait_for_text("STOPPED", TmuxSession::Milliseconds(0));
    })) << "neither the stop nor the end came";
    if (work.exists("exit.status")) continue;  // the run was done before the stop
    // The stopped program writes nothing: a report short of its last row shows the stop was
    // taken while the window filled.
    const bool in_the_window = report_size(work) < full_report_size(shape, periods);
    EXPECT_EQ(tmux.stty_stopped(), tmux.stty_before());
    EXPECT_TRUE(tmux.cursor().shown);

    type_path(tmux, "fg");
    ASSERT_EQ(tmux.exit_status(std::chrono::seconds(60)), 0);
    const std::size_t rows = expect_prefix_of_full_report(work.read("compare.rpt"), shape);
    EXPECT_EQ(rows, periods * shape.rows.size());
    expect_terminal_restored(tmux);
    if (!in_the_window) continue;
    const Ending ending = ending_of(tmux.lines(true));
    ASSERT_EQ(ending.screen.size(), kScreenRows);
    EXPECT_EQ(ending.screen[24], golden_screen()[24]);
    return;
  }
  FAIL() << "every run was done before the stop";
}

// ---- Bytes a terminal would act on ----

TEST_F(TerminalRun, ControlBytesInNamesAreShownAsGlyphsAndNeverReachTheTerminal) {
  work_.write("L.DAT", ControlFileBuilder({{"0", "Main"}, {"1", "Evil\x1b[2J\x07\x0e!"}})
                           .without_closing_lines()
                           .bytes());
  work_.write("H.DAT", ControlFileBuilder({{"0", "Main"}, {"7", "Calm\x1b]2;owned\x07\x0f"}})
                           .without_closing_lines()
                           .bytes());
  work_.write("C.CFG", "CONVERT=1,7\r\n");
  TmuxSession tmux(work_.path());
  ASSERT_TRUE(tmux.wait_for_cursor(kFieldX, kLocalFieldY));
  const std::string title = tmux.format("#{pane_title}");
  type_path(tmux, "L.DAT");
  type_path(tmux, "H.DAT");
  type_path(tmux, "C.CFG");
  ASSERT_EQ(tmux.exit_status(), 0);
  const Ending ending = ending_of(tmux.lines(true));
  ASSERT_EQ(ending.screen.size(), kScreenRows);
  EXPECT_EQ(ending.screen, pipe_screen(work_, "L.DAT\nH.DAT\nC.CFG\n"));
  EXPECT_EQ(ending.screen[0], golden_screen()[0]);
  // 07h is printed as the PC printed it: a beep, and the print position stays.
  EXPECT_TRUE(ending.screen[14].starts_with("Evil←[2J♫!")) << ending.screen[14];
  EXPECT_NE(ending.screen[14].find("Calm←]2;owned☼"), std::string::npos) << ending.screen[14];
  EXPECT_EQ(tmux.format("#{pane_title}"), title);
  EXPECT_EQ(ending.marker, "EXIT=0");
}

}  // namespace
}  // namespace zambro::e2e
