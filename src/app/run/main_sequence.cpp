#include "app/run/main_sequence.h"

#include <iterator>

#include "app/run/compare_report.h"
#include "app/run/control_file_reader.h"
#include "app/run/path_bar.h"
#include "files/file_exists.h"
#include "screen/break_check.h"
#include "screen/cell_grid.h"
#include "screen/entry_line.h"
#include "screen/field_entry.h"
#include "text/strings.h"

namespace zambro {
namespace {

constexpr std::string_view kTitleLines[] = {
    "ZAMBRO Version 1.0 - CONTROL.DAT Sanity Check",
    "Port for Unix by the zambro team",
    "Free software for every sysop.",
};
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
constexpr std::string_view kLabels[] = {
    "Local Control DAT:",
    " Host Control DAT:",
    " RNET Config File:",
};
// Each field as a note on standard error names it, when it was left empty.
constexpr std::string_view kLocalField = "Local Control DAT";
constexpr std::string_view kHostField = "Host Control DAT";
constexpr std::string_view kConfigField = "RNET Config File";

constexpr int kMessageColumn = 5;
constexpr int kLocalMessageRow = 20;
constexpr int kHostMessageRow = 21;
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

// A field holds 255 characters; a path given longer than that is shown by as many.
std::string_view as_field_holds(std::string_view shown) {
  return shown.substr(0, EntryLine::kMaxLength);
}

constexpr int kLocalCountRow = 13;
constexpr int kHostCountRow = 14;
constexpr int kCompletionRow = 24;

}  // namespace

ExitStatus MainSequence::perform() {
  if (given_.report) record_.report_path = PathName::given(*given_.report);
  record_.current_directory = s_.files.current_directory();
  s_.channels.set_reading_look([this] { look_outside(); });
  s_.screen.clear_screen();
  set_colour(s_.screen, kTextColour);
  draw_title();
  set_colour(s_.screen, kTextColour);
  draw_labels();

  record_.local_path.name = enter_path(kLocalRow, 0);
  record_.host_path.name = enter_path(kHostRow, 1);
  record_.config_path.name = enter_path(kConfigRow, 2);
  set_colour(s_.screen, kTextColour);

  if (!exists_or_report(record_.local_path.name, kLocalMessageRow, kLocalField)) {
    return ExitStatus::kMissingFile;
  }
  record_.local.count_text = read_conference_count(s_.channels, record_.local_path);
  if (!exists_or_report(record_.host_path.name, kHostMessageRow, kHostField)) {
    return ExitStatus::kMissingFile;
  }
  record_.host.count_text = read_conference_count(s_.channels, record_.host_path);
  // The host count loses its trailing blanks and the local one keeps them: that is how the
  // screen has always shown the two counts, and operators and their scripts read rows 13 and 14
  // as they stand. The host list is loaded by the same trimmed text, so that the count shown
  // is the count used.
  host_count_shown_ = trim_right(record_.host.count_text);
  show_counts();
  load_lists();

  if (!exists_or_report(record_.config_path.name, kConfigMessageRow, kConfigField)) {
    return ExitStatus::kMissingFile;
  }
  compare_and_report(s_.screen, s_.channels, record_, [this] { look_outside(); });
  show_completion();

  set_colour(s_.screen, kTextColour);
  s_.channels.close(kReportChannel);
  return ExitStatus::kComplete;
}

// What the operator or the system did while the run read its files without a field waiting: a
// signal, a stop or a resize, which the display acts on, and a typed break. Looked at between
// report rows and while a long stretch of a file is read.
void MainSequence::look_outside() {
  s_.screen.look_for_events();
  check_for_break(s_.screen, s_.keys);
}

void MainSequence::load_lists() {
  load_conference_list(s_.channels, record_.local_path, record_.local.count_text, record_.local);
  load_conference_list(s_.channels, record_.host_path, host_count_shown_, record_.host);
}

void MainSequence::centre(int row, std::string_view text) {
  s_.screen.locate(row, 40 - static_cast<int>(text.size()) / 2);
}

void MainSequence::draw_title() {
  const BoxArgs& b = kTitleBox;
  s_.screen.draw_box(b.top, b.left, b.bottom, b.right, b.style, b.attribute);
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

PathName MainSequence::enter_path(int row, std::size_t field) {
  set_colour(s_.screen, kTextColour);
  s_.screen.locate(row, kPathColumn);
  const CellGrid before_entry = s_.screen.grid();
  const bool given = field < given_.inputs.size();
  PathName path = given ? PathName::given(given_.inputs[field]) : PathName();
  const FieldEntry entry = given ? enter_as_typed(s_.screen, "", as_field_holds(path.shown()))
                                 : enter_field(s_.screen, s_.keys, "");
  if (!given) path = PathName::typed(entry.value);
  s_.screen.locate(row, kPathColumn);
  set_colour(s_.screen, kBarColour);
  s_.screen.end_print_line(path_bar_text(path.shown()));
  s_.screen.restore_cells(before_entry, typing_outside_bar(entry.typed_cells, row));
  s_.screen.present();
  return path;
}

// The keys come from standard input unless every path was given: the fields are typed there.
StandardInput MainSequence::standard_input() const {
  return given_.inputs.size() < std::size(kLabels) ? StandardInput::kKeys : StandardInput::kFree;
}

bool MainSequence::exists_or_report(const PathName& path, int message_row, std::string_view field) {
  if (file_exists(s_.files, path, standard_input())) return true;
  missing_ = MissingInput{
      field, path, concatenate(concatenate("File:", as_field_holds(path.shown())), " not found"),
      standard_input()};
  s_.screen.beep();
  s_.screen.locate(message_row, kMessageColumn);
  s_.screen.end_print_line(missing_->screen_text);
  return false;
}

void MainSequence::show_counts() {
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
