// The unattended run, and what every run writes after its screen: the final screen as text,
// the check's lines, the JSON document, the patch of --diff, the notes on standard error and the
// exit status. Shared
// by every host; only where the keys come from differs (see host/piped_keys.h).
#include "drivers/unattended_run.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/check/pairing_check.h"
#include "app/check/streamed_check.h"
#include "app/check/suggestions.h"
#include "app/output/check_text.h"
#include "app/output/colour_choice.h"
#include "app/output/colour_codes.h"
#include "app/output/json_report.h"
#include "app/output/stderr_note.h"
#include "app/output/suggestion_text.h"
#include "app/output/unified_diff.h"
#include "files/channels.h"
#include "files/pipe_copies.h"
#include "host/colour_environment.h"
#include "host/fd_write.h"
#include "host/headless_display.h"
#include "host/host_file_system.h"
#include "host/interrupted.h"
#include "host/no_keys.h"
#include "host/piped_keys.h"
#include "host/signals.h"
#include "host/standard_output.h"
#include "host/terminal/screen_dump.h"
#include "text/cp437.h"
#include "text/fault.h"

namespace zambro {

// What the command line hands the sequence.
GivenPaths given_paths(const CommandLineOptions& options) {
  return {options.paths, options.report};
}

RunOutcome run_with_host(TextScreen& screen, KeySource& keys, RunRecord& record, GivenPaths given) {
  const std::unique_ptr<FileSystem> host = make_host_file_system(throw_if_signalled);
  PipeCopyingFileSystem files(*host, record.pipe_copies);
  Channels channels(files);
  RunServices services{screen, keys, files, channels};
  MainSequence sequence(services, record, std::move(given));
  RunOutcome outcome = run_through(sequence, services);
  outcome.message = run_note(outcome, files);
  return outcome;
}

namespace {

// How the check's lines and the notes on standard error are written, chosen once for the run
// from the options and what each stream is.
struct OutputStyle {
  CheckTextStyle check;
  bool colour_notes = false;
};

OutputStyle output_style(const CommandLineOptions& options) {
  const ColourEnvironment environment = colour_environment();
  const auto colour = [&](int fd) {
    return use_colour(options.colour,
                      {environment.no_color, environment.term, shows_colour_codes(fd)});
  };
  return {{.colour = colour(1), .notes = options.notes}, colour(2)};
}

// A write to standard output cut short (a failure, a signal) may have left a colour on: the
// terminal gets its plain pen back, if it takes it at once.
void close_cut_colour(const OutputStyle& style) {
  if (style.check.colour) write_within(1, colour_codes::kPlain, std::chrono::milliseconds(100));
}

// Writes to standard output or error after the run. A reader that does not read holds the
// write, but a signal still ends the program, by that signal.
void write_out(int fd, std::string_view bytes) {
  try {
    write_all(fd, bytes, throw_if_signalled);
  } catch (const Interrupted& interrupted) {
    reraise(interrupted.signal_number);
  }
}

// The check reads the record of a complete run only; a missing file, a fault or a break keeps
// its own status.
bool check_follows(bool check, const RunOutcome& outcome) {
  return check && outcome.status == ExitStatus::kComplete;
}

// Gathers what goes to standard output into blocks, so that a long list or document costs few
// writes and a signal can still stop it between blocks.
class BlockedOutput {
 public:
  explicit BlockedOutput(StandardOutput& out) : out_(out) {}
  void add(std::string_view piece) {
    block_ += piece;
    if (block_.size() < kBlock) return;
    flush();
    throw_if_signalled();
  }
  void flush() {
    out_.write(block_);
    block_.clear();
  }

 private:
  static constexpr std::size_t kBlock = 1 << 16;
  StandardOutput& out_;
  std::string block_;
};

// Writes the check's lines to standard output as the check makes them and returns the exit
// status of a complete run. A long list can still be stopped by a signal between its blocks. A
// file that the check cannot read again as the run read it is the check's fault: told on
// standard error, with no lines when the first readings find it, as they do unless the file
// changes while the check reads it.
int print_check(RunRecord& record, StandardOutput& out, const OutputStyle& style) {
  try {
    const std::unique_ptr<FileSystem> host = make_host_file_system(throw_if_signalled);
    PipeCopyingFileSystem files(*host, record.pipe_copies);
    BlockedOutput blocks(out);
    FindingCounts counts;
    try {
      const CheckLineSink to_blocks = [&blocks](std::string_view piece) { blocks.add(piece); };
      CheckLineWriter lines(record, to_blocks, style.check);
      counts = stream_check(record, files,
                            [&lines](const StreamedFinding& finding) { lines.write(finding); });
      lines.write_summary(counts);
    } catch (const Fault& fault) {
      blocks.flush();
      if (out.failed()) close_cut_colour(style);
      write_out(2, note_line(fault_note(fault, record.current_directory), style.colour_notes));
      return static_cast<int>(ExitStatus::kFault);
    }
    blocks.flush();
    if (out.failed()) close_cut_colour(style);
    return static_cast<int>(check_exit_status(counts));
  } catch (const Interrupted& interrupted) {
    close_cut_colour(style);
    reraise(interrupted.signal_number);
  }
}

// Writes the fixes the check proposes as a patch of the configuration, and returns the check's
// status: the check runs for its counts, its lines unwritten. A fault of the check or of the
// suggestions is told as the check's; a configuration that cannot be patched faithfully gets
// no patch and a note, and keeps the check's status. Nothing is written before the whole patch
// is made, so no refusal or fault leaves part of one on standard output.
int print_diff(RunRecord& record, StandardOutput& out, const OutputStyle& style) {
  try {
    const std::unique_ptr<FileSystem> host = make_host_file_system(throw_if_signalled);
    PipeCopyingFileSystem files(*host, record.pipe_copies);
    ExitStatus status = ExitStatus::kComplete;
    ConfigurationDiff diff;
    try {
      status = check_exit_status(stream_check(record, files, [](const StreamedFinding&) {}));
      diff = configuration_diff(record, files, make_suggestions(record, files),
                                [&record](const Suggestion& suggestion) {
                                  return cp437::to_utf8(suggestion_reason(suggestion, record));
                                });
    } catch (const Fault& fault) {
      write_out(2, note_line(fault_note(fault, record.current_directory), style.colour_notes));
      return static_cast<int>(ExitStatus::kFault);
    }
    if (diff.refusal) {
      write_out(2, note_line(diff_refusal_note(record, *diff.refusal), style.colour_notes));
    } else {
      out.write(diff.text);
    }
    return static_cast<int>(status);
  } catch (const Interrupted& interrupted) {
    reraise(interrupted.signal_number);
  }
}

void note_on_stderr(const RunOutcome& outcome, const OutputStyle& style) {
  if (outcome.message.empty()) return;
  write_out(2, note_line(outcome.message, style.colour_notes));
}

// Writes the run as one JSON document to standard output, however the run ended, and returns
// the status it states: the check's after a complete run, the run's own otherwise.
int print_json(RunRecord& record, const RunOutcome& outcome, StandardOutput& out,
               const OutputStyle& style) {
  try {
    const std::unique_ptr<FileSystem> host = make_host_file_system(throw_if_signalled);
    PipeCopyingFileSystem files(*host, record.pipe_copies);
    BlockedOutput blocks(out);
    const JsonReportEnd end = write_json_report(
        record, outcome, files, [&blocks](std::string_view piece) { blocks.add(piece); });
    blocks.flush();
    if (!end.reading_fault_note.empty()) {
      write_out(2, note_line(end.reading_fault_note, style.colour_notes));
    }
    return static_cast<int>(end.status);
  } catch (const Interrupted& interrupted) {
    reraise(interrupted.signal_number);
  }
}

// A failed write to standard output is told after everything else, and turns a status that
// says all went well (or that the check found problems) into a fault's; a run that failed
// already keeps its own.
int with_output_failure(int status, const StandardOutput& out, const OutputStyle& style) {
  if (!out.failed()) return status;
  write_out(2, note_line(out.failure(), style.colour_notes));
  const bool went_well = status == static_cast<int>(ExitStatus::kComplete) ||
                         status == static_cast<int>(ExitStatus::kProblems);
  return went_well ? static_cast<int>(ExitStatus::kFault) : status;
}

}  // namespace

// What an unattended run writes to standard output at its end: the final screen in the form
// asked for, then, after a complete run with --check, an empty line and the check's lines;
// with no screen asked for, the check's lines alone; with --json, the document alone; with
// --diff, the patch alone, after a complete run only.
int write_results(const CellGrid& grid, const CommandLineOptions& options, RunRecord& record,
                  const RunOutcome& outcome) {
  const ScreenForm form = options.screen;
  const bool check = options.check;
  const OutputStyle style = output_style(options);
  StandardOutput out(1, throw_if_signalled);
  int status = static_cast<int>(outcome.status);
  try {
    if (options.json) {
      note_on_stderr(outcome, style);
      return with_output_failure(print_json(record, outcome, out, style), out, style);
    }
    if (options.diff) {
      note_on_stderr(outcome, style);
      if (!check_follows(true, outcome)) return status;
      return with_output_failure(print_diff(record, out, style), out, style);
    }
    if (form != ScreenForm::kNone)
      out.write(form == ScreenForm::kAnsi ? dump_ansi(grid) : dump_text(grid));
    note_on_stderr(outcome, style);
    if (check_follows(check, outcome)) {
      if (form != ScreenForm::kNone) out.write("\n");
      status = print_check(record, out, style);
    }
  } catch (const Interrupted& interrupted) {
    reraise(interrupted.signal_number);
  }
  return with_output_failure(status, out, style);
}

namespace {

// The document after a screen drawn on the terminal, which standard output is.
int print_json_below_screen(RunRecord& record, const RunOutcome& outcome,
                            const OutputStyle& style) {
  StandardOutput out(1, throw_if_signalled);
  return with_output_failure(print_json(record, outcome, out, style), out, style);
}

}  // namespace

// What follows a screen shown on the terminal: the results on standard output as an
// unattended run writes them when it is not that terminal; otherwise the note on standard
// error, then the JSON document, the patch or the check's lines.
int after_the_screen(const RunEndpoints& ends, const CellGrid& grid,
                     const CommandLineOptions& options, RunRecord& record,
                     const RunOutcome& outcome, bool gap_before_check) {
  if (ends.mode().dump_to_standard_output) return write_results(grid, options, record, outcome);
  const OutputStyle style = output_style(options);
  note_on_stderr(outcome, style);
  if (options.json) return print_json_below_screen(record, outcome, style);
  if (!check_follows(options.check, outcome)) return static_cast<int>(outcome.status);
  StandardOutput out(1, throw_if_signalled);
  if (options.diff) return with_output_failure(print_diff(record, out, style), out, style);
  if (gap_before_check) out.write("\n");
  return with_output_failure(print_check(record, out, style), out, style);
}

int run_headless(RunRecord& record, const CommandLineOptions& options) {
  CellGrid grid;
  HeadlessDisplay display(throw_if_signalled);
  TextScreen screen(grid, display);
  // A refused line is told at once, while the script types on: the screen that says "Redo from
  // start" is seen only at the end, if at all.
  const bool colour_notes = output_style(options).colour_notes;
  const std::unique_ptr<KeySource> piped_keys =
      make_piped_keys(throw_if_signalled, [colour_notes](const std::string& note) {
        write_all(2, note_line(note, colour_notes), throw_if_signalled);
      });
  // With every path given, standard input is never read.
  NoKeys no_keys;
  KeySource& keys = options.all_paths_given() ? static_cast<KeySource&>(no_keys) : *piped_keys;
  RunOutcome outcome;
  try {
    outcome = run_with_host(screen, keys, record, given_paths(options));
  } catch (const Interrupted& interrupted) {
    reraise(interrupted.signal_number);
  }
  return write_results(grid, options, record, outcome);
}

}  // namespace zambro
