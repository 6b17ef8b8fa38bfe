// The program's whole control flow: one fixed sequence on one screen. It lays out the title
// frame and labels, takes the three paths, makes sure each input file exists before it is
// opened, loads the local and the host conference list, shows both counts, and has the
// comparison write "compare.rpt" into the result window. It ends with the blinking completion
// line on row 24.
//
// Faults, a break and the end of the input leave it by exception; the caller ends the run.
#pragma once

#include <string>

#include "app/compare_report.h"
#include "app/conference_lists.h"
#include "app/exit_status.h"
#include "files/channels.h"
#include "files/file_system.h"
#include "screen/cell_grid.h"
#include "screen/key_source.h"
#include "screen/text_screen.h"

namespace zambro {

struct RunServices {
  CellGrid& grid;
  TextScreen& screen;
  KeySource& keys;
  FileSystem& files;
  Channels& channels;
};

class MainSequence {
 public:
  explicit MainSequence(RunServices services) : s_(services) {}

  // kComplete after the report was written and closed, kMissingFile after a missing input.
  ExitStatus run(ConversionObserver* observer);

  const std::string& LocalControlPath() const { return LocalControlPath_; }
  const std::string& HostControlPath() const { return HostControlPath_; }
  const std::string& ConfigPath() const { return ConfigPath_; }
  const ConferenceLists& lists() const { return lists_; }

 private:
  void draw_title();
  void draw_labels();
  std::string enter_path(int row);
  bool exists_or_report(const std::string& path, int message_row);
  void show_counts();
  void show_completion();
  void centre(int row, std::string_view text);

  RunServices s_;
  std::string LocalControlPath_;
  std::string HostControlPath_;
  std::string ConfigPath_;
  std::string LocalCountText_;
  std::string HostCountText_;
  ConferenceLists lists_;
};

}  // namespace zambro
