// The program's whole control flow: one fixed sequence on one screen. It lays out the title
// frame and labels, takes the three paths, makes sure each input file exists before it is
// opened, loads the local and the host conference list, shows both counts, and has the
// comparison write the report (compare.rpt, or the path the command line names) while it fills
// the result window. It ends with the blinking completion line on row 24.
//
// An input may be a pipe (files/pipe_copies.h), but not standard input while the fields are
// typed from it: a path not given on the command line is read from there.
//
// A path given on the command line is entered into its field as if typed and accepted: the
// screen looks as after typing it and Enter, and the remaining fields are asked for. It is taken
// literally (a file name, not a typed line: no quotes, no commas) and opened as its native bytes
// (path_name.h). The field holds its first 255 characters, as the screen and "File:... not
// found" show it; the whole path is opened.
//
// It fills the run record as it goes: the paths as typed or given and as opened (a list's as soon
// as it is open, so that a fault in it leaves the path known), both lists and how many CONVERT
// lines the configuration holds. Faults, a break and the end of the input leave it by exception;
// the caller ends the run.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/run/exit_status.h"
#include "app/run/run_record.h"
#include "files/channels.h"
#include "files/file_exists.h"
#include "files/file_system.h"
#include "files/path_name.h"
#include "screen/key_source.h"
#include "screen/text_screen.h"

namespace zambro {

struct RunServices {
  TextScreen& screen;
  KeySource& keys;
  FileSystem& files;
  Channels& channels;
};

// What the command line hands the sequence.
struct GivenPaths {
  // Native bytes, in field order: local, host, configuration. The fields after them are typed.
  std::vector<std::string> inputs;
  // Where the report goes, native bytes; nullopt for the record's default, compare.rpt. The
  // screen names the report COMPARE.RPT all the same.
  std::optional<std::string> report = std::nullopt;
};

// The input that the probe found missing: its field ("Host Control DAT"), its name, the
// screen's line that says so ("File:HOST.DAT not found", code page 437), and whether the run
// read its keys from standard input, which could then not be the input.
struct MissingInput {
  std::string_view field;
  PathName path;
  std::string screen_text;
  StandardInput standard_input = StandardInput::kFree;
};

class MainSequence {
 public:
  // The record outlives the sequence, so that its consumers can read it after the run.
  MainSequence(RunServices services, RunRecord& record, GivenPaths given = {})
      : s_(services), record_(record), given_(std::move(given)) {}

  // Goes through the sequence, screen by screen: kComplete after the report was written and
  // closed, kMissingFile after a missing input.
  ExitStatus perform();
  // After kMissingFile, the input that was missing.
  const std::optional<MissingInput>& missing() const { return missing_; }

 private:
  void draw_title();
  void draw_labels();
  PathName enter_path(int row, std::size_t field);
  bool exists_or_report(const PathName& path, int message_row, std::string_view field);
  StandardInput standard_input() const;
  void load_lists();
  void show_counts();
  void show_completion();
  void look_outside();
  void centre(int row, std::string_view text);

  RunServices s_;
  RunRecord& record_;
  GivenPaths given_;
  std::string host_count_shown_;
  std::optional<MissingInput> missing_;
};

}  // namespace zambro
