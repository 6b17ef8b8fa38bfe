// The program's whole control flow: one fixed sequence on one screen. It lays out the title
// frame and labels, takes the three paths, makes sure each input file exists before it is
// opened, loads the local and the host conference list, shows both counts, and has the
// comparison write "compare.rpt" into the result window. It ends with the blinking completion
// line on row 24.
//
// It fills the run record as it goes: the paths as typed and as opened, both lists and, when the
// record keeps them, the pairing lines. Faults, a break and the end of the input leave it by
// exception; the caller ends the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/exit_status.h"
#include "app/run_record.h"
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

// The input that the probe found missing: its field ("Host Control DAT") and the name typed.
struct MissingInput {
  std::string_view field;
  std::string typed;
};

class MainSequence {
 public:
  // The record outlives the sequence, so that its consumers can read it after the run.
  MainSequence(RunServices services, RunRecord& record) : s_(services), record_(record) {}

  // kComplete after the report was written and closed, kMissingFile after a missing input.
  ExitStatus run();
  // After kMissingFile, the input that was missing.
  const std::optional<MissingInput>& missing() const { return missing_; }

 private:
  void draw_title();
  void draw_labels();
  std::string enter_path(int row);
  bool exists_or_report(const std::string& path, int message_row, std::string_view field);
  void load_lists();
  void show_counts();
  void show_completion();
  void centre(int row, std::string_view text);

  RunServices s_;
  RunRecord& record_;
  std::string host_count_shown_;
  std::optional<MissingInput> missing_;
};

}  // namespace zambro
