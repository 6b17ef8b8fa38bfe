#include "app/main_sequence.h"

#include "app/control_file_reader.h"
#include "app/path_bar.h"
#include "files/file_exists.h"
#include "screen/box.h"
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

constexpr int kMessageColumn = 5;
constexpr int kLocalMessageRow = 20;
constexpr int kHostMessageRow = 21;
constexpr int kConfigMessageRow = 20;

constexpr int kLocalCountRow = 13;
constexpr int kHostCountRow = 14;
constexpr int kCompletionRow = 24;

}  // namespace

ExitStatus MainSequence::run(ConversionObserver* observer) {
  s_.screen.clear_screen();
  s_.screen.set_colour(15, 0);
  draw_title();
  s_.screen.set_colour(15, 0);
  draw_labels();

  LocalControlPath_ = enter_path(kLocalRow);
  HostControlPath_ = enter_path(kHostRow);
  ConfigPath_ = enter_path(kConfigRow);
  s_.screen.set_colour(15, 0);

  if (!exists_or_report(LocalControlPath_, kLocalMessageRow)) return ExitStatus::kMissingFile;
  LocalCountText_ = read_conference_count(s_.channels, LocalControlPath_);
  if (!exists_or_report(HostControlPath_, kHostMessageRow)) return ExitStatus::kMissingFile;
  HostCountText_ = trim_right(read_conference_count(s_.channels, HostControlPath_));
  show_counts();
  load_conference_list(s_.channels, LocalControlPath_, LocalCountText_, lists_.LocalName,
                       lists_.LocalNumber);
  load_conference_list(s_.channels, HostControlPath_, HostCountText_, lists_.HostName,
                       lists_.HostNumber);

  if (!exists_or_report(ConfigPath_, kConfigMessageRow)) return ExitStatus::kMissingFile;
  compare_and_report(s_.screen, s_.channels, ConfigPath_, lists_, observer);
  show_completion();

  s_.screen.set_colour(15, 0);
  s_.channels.close(kReportChannel);
  return ExitStatus::kComplete;
}

void MainSequence::centre(int row, std::string_view text) {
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
  s_.screen.set_colour(14, 1);
  int row = kLocalRow;
  for (std::string_view label : kLabels) {
    s_.screen.locate(row++, kLabelColumn);
    s_.screen.end_print_line(label);
  }
}

std::string MainSequence::enter_path(int row) {
  s_.screen.set_colour(15, 0);
  s_.screen.locate(row, kPathColumn);
  const CellGrid before_entry = s_.grid;
  std::string path = read_field(s_.screen, s_.keys, "");
  s_.screen.locate(row, kPathColumn);
  s_.screen.set_colour(1, 7);
  s_.screen.end_print_line(path_bar_text(path));
  if (path_is_cut(path)) erase_typing_outside_bar(s_.grid, before_entry, row);
  s_.screen.present();
  return path;
}

bool MainSequence::exists_or_report(const std::string& path, int message_row) {
  if (file_exists(s_.files, path)) return true;
  s_.screen.beep();
  s_.screen.locate(message_row, kMessageColumn);
  s_.screen.end_print_line(concatenate(concatenate("File:", path), " not found"));
  return false;
}

void MainSequence::show_counts() {
  s_.screen.locate(kLocalCountRow, kLabelColumn);
  s_.screen.end_print_line(
      concatenate(concatenate("Local BBS Configured for   : ", LocalCountText_), " Conferences"));
  s_.screen.locate(kHostCountRow, kLabelColumn);
  s_.screen.end_print_line(
      concatenate(concatenate("Host BBS Configured for    : ", HostCountText_), " Conferences"));
}

void MainSequence::show_completion() {
  s_.screen.set_print_window(1, 24);
  centre(kCompletionRow, kCompletionMessage);
  s_.screen.set_colour(30, 1);
  s_.screen.print_item(kCompletionMessage);
}

}  // namespace zambro
