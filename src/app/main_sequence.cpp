/*
 * Drives one run from the cleared screen to the completion line; the constants at the top fix the
 * row, column and colour of each part. The order is set in run(): all three paths are typed before
 * any file is probed, each list's count is read right after that list's own probe, and the
 * configuration is probed only once both lists are loaded. The helpers print through one shared
 * screen, and those that set no colour use whatever was set last. Typed names, counts and lists
 * collect in the run record, which is then handed to the comparison.
 */
#include "app/main_sequence.h"

#include "app/compare_report.h"
#include "app/control_file_reader.h"
#include "app/path_bar.h"
#include "files/file_exists.h"
#include "screen/box.h"
#include "screen/break_check.h"
#include "screen/field_entry.h"
#include "text/strings.h"

namespace zambro {
namespace {

constexpr std::string_view kTitleLines[] = {
    "ZAMBRO Version 1.0 - CONTROL.DAT Sanity Check",
    "Port for Unix by the zambro team",
    "Free software for every sysop.",
};
// The three title lines fall on rows 3 to 5, which leaves rows 2 and 6 empty inside the frame on
// rows 1 to 7.
constexpr int kTitleRow = 3;
constexpr std::string_view kCompletionMessage = "CONTROL.DAT comparision in COMPARE.RPT";

struct BoxArgs {
  int top, left, bottom, right, style, attribute;
};
constexpr BoxArgs kTitleBox = {1, 1, 7, 79, 1, 10};

constexpr int kLabelColumn = 5;
constexpr int kLocalRow = 9;
constexpr int kHostRow = 10;
constexpr int kConfigRow = 11;
// In row order, as draw_labels moves one row down from kLocalRow for each. The leading blanks make
// every label 18 characters wide, so that from column 5 the colons line up in column 22.
constexpr std::string_view kLabels[] = {
    "Local Control DAT:",
    " Host Control DAT:",
    " RNET Config File:",
};

constexpr int kMessageColumn = 5;
constexpr int kLocalMessageRow = 20;
constexpr int kHostMessageRow = 21;
// Can share row 20 with the local list's message: the first missing file ends the run, so the two
// are never shown together.
constexpr int kConfigMessageRow = 20;

// A foreground colour 0 to 31 (16 and above blink) and a background colour 0 to 7.
struct Colour {
  int foreground;
  int background;
};
constexpr Colour kTextColour = {15, 0};        // bright white on black
constexpr Colour kLabelColour = {14, 1};       // yellow on blue
constexpr Colour kBarColour = {1, 7};          // blue on grey
constexpr Colour kCompletionColour = {30, 1};  // blinking yellow on blue

void set_colour(TextScreen& screen, Colour colour) {
  screen.set_colour(colour.foreground, colour.background);
}

constexpr int kLocalCountRow = 13;
constexpr int kHostCountRow = 14;
constexpr int kCompletionRow = 24;

}  // namespace

ExitStatus MainSequence::run() {
  s_.screen.clear_screen();
  set_colour(s_.screen, kTextColour);
  draw_title();
  set_colour(s_.screen, kTextColour);
  draw_labels();

  record_.local_path.typed = enter_path(kLocalRow);
  record_.host_path.typed = enter_path(kHostRow);
  record_.config_path.typed = enter_path(kConfigRow);
  // enter_path leaves the bar's colour set; without this line the counts and a "not found" message
  // would be printed blue on grey.
  set_colour(s_.screen, kTextColour);

  if (!exists_or_report(record_.local_path.typed, kLocalMessageRow)) {
    return ExitStatus::kMissingFile;
  }
  record_.local.count_text = read_conference_count(s_.channels, record_.local_path.typed);
  if (!exists_or_report(record_.host_path.typed, kHostMessageRow)) {
    return ExitStatus::kMissingFile;
  }
  record_.host.count_text = read_conference_count(s_.channels, record_.host_path.typed);
  // The host count loses its trailing blanks and the local one keeps them: that is how the
  // screen has always shown the two counts, and operators and their scripts read rows 13 and 14
  // as they stand. The host list is loaded by the same trimmed text, so that the count shown
  // is the count used.
  host_count_shown_ = trim_right(record_.host.count_text);
  // Comes before the loading, so that a fault there finds both counts already shown.
  show_counts();
  load_lists();

  if (!exists_or_report(record_.config_path.typed, kConfigMessageRow)) {
    return ExitStatus::kMissingFile;
  }
  // A break leaves through this call as an exception, and the completion line, the close and
  // kComplete are then skipped.
  compare_and_report(s_.screen, s_.channels, kConvertLines, record_,
                     [this] { check_for_break(s_.screen, s_.keys); });
  show_completion();

  set_colour(s_.screen, kTextColour);
  s_.channels.close(kReportChannel);
  return ExitStatus::kComplete;
}

// Needs both counts read and host_count_shown_ set, since each list is loaded by its count's text.
void MainSequence::load_lists() {
  record_.local_path.opened = load_conference_list(s_.channels, record_.local_path.typed,
                                                   record_.local.count_text, record_.local);
  record_.host_path.opened =
      load_conference_list(s_.channels, record_.host_path.typed, host_count_shown_, record_.host);
}

void MainSequence::centre(int row, std::string_view text) {
  // The first title line has 45 characters and so starts in column 40 - 22 = 18. Text of 80
  // characters or more would give a column below 1.
  s_.screen.locate(row, 40 - static_cast<int>(text.size()) / 2);
}

void MainSequence::draw_title() {
  const BoxArgs& b = kTitleBox;
  draw_box(s_.grid, b.top, b.left, b.bottom, b.right, b.style, b.attribute);
  int row = kTitleRow;
  for (std::string_view line : kTitleLines) {
    centre(row++, line);
    s_.screen.end_print_line(line);
  }
}

void MainSequence::draw_labels() {
  set_colour(s_.screen, kLabelColour);
  int row = kLocalRow;
  for (std::string_view label : kLabels) {
    s_.screen.locate(row++, kLabelColumn);
    s_.screen.end_print_line(label);
  }
}

std::string MainSequence::enter_path(int row) {
  set_colour(s_.screen, kTextColour);
  s_.screen.locate(row, kPathColumn);
  // Copied before the first key is read: the clean-up after the entry compares against the cells
  // as they stood without any typing.
  const CellGrid before_entry = s_.grid;
  FieldEntry entry = enter_field(s_.screen, s_.keys, "");
  s_.screen.locate(row, kPathColumn);
  set_colour(s_.screen, kBarColour);
  s_.screen.end_print_line(path_bar_text(entry.value));
  erase_typing_outside_bar(s_.grid, before_entry, entry.typed_cells, row);
  s_.screen.present();
  // The move is needed because a member of a local variable is not moved implicitly on return;
  // without it the string would be copied.
  return std::move(entry.value);
}

bool MainSequence::exists_or_report(const std::string& path, int message_row) {
  if (file_exists(s_.files, path)) return true;
  s_.screen.beep();
  s_.screen.locate(message_row, kMessageColumn);
  s_.screen.end_print_line(concatenate(concatenate("File:", path), " not found"));
  return false;
}

void MainSequence::show_counts() {
  // The counts are printed as text, not as numbers: a local count read as "6" and two blanks shows
  // three blanks before "Conferences", a host count of the same text only one.
  s_.screen.locate(kLocalCountRow, kLabelColumn);
  s_.screen.end_print_line(concatenate(
      concatenate("Local BBS Configured for   : ", record_.local.count_text), " Conferences"));
  s_.screen.locate(kHostCountRow, kLabelColumn);
  s_.screen.end_print_line(
      concatenate(concatenate("Host BBS Configured for    : ", host_count_shown_), " Conferences"));
}

void MainSequence::show_completion() {
  s_.screen.set_print_window(1, 24);
  centre(kCompletionRow, kCompletionMessage);
  set_colour(s_.screen, kCompletionColour);
  s_.screen.print_item(kCompletionMessage);
}

}  // namespace zambro
