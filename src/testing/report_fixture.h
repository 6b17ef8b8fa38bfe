// The pieces a test of the comparison works with, in memory: the files it reads and the report
// it writes, the channels over them, the run record that holds both conference lists, and the
// screen with a display that records what it was told. A test derives from it (next to
// ::testing::Test) or holds one.
#pragma once

#include <optional>
#include <string>

#include "app/run/run_record.h"
#include "files/channels.h"
#include "screen/cell_grid.h"
#include "screen/text_screen.h"
#include "testing/memory_file_system.h"
#include "testing/recording_display.h"

namespace zambro {

struct ReportFixture {
  // The report as written so far, "" when there is none.
  std::string report() const { return files.contents("compare.rpt").value_or(""); }

  MemoryFileSystem files;
  Channels channels{files};
  RunRecord record;
  CellGrid grid;
  RecordingDisplay display;
  TextScreen screen{grid, display};
};

}  // namespace zambro
