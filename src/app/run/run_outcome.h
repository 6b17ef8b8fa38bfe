// How a run ends, and the end itself: run_through performs the main sequence, then ends the run
// however it ended, with its outcome. A fault
// stop writes the fault line ("Overflow in module CTLCHECK at address 1000:0004") and waits for
// a key; a break waits for a key after "*Break*"; every way out closes the open files first, so
// the report keeps the rows written before a fault.
#pragma once

#include <optional>
#include <string>

#include "app/run/exit_status.h"
#include "app/run/main_sequence.h"
#include "text/fault.h"

namespace zambro {

struct RunOutcome {
  ExitStatus status = ExitStatus::kComplete;
  // The fault that stopped the run, and the input the probe found missing.
  std::optional<Fault> fault = std::nullopt;
  std::optional<MissingInput> missing = std::nullopt;
  // What went wrong, for a one-line note on standard error: the end of the input before all
  // paths were entered, or the typed line that could not be typed, as the run says it. For a
  // fault or a missing input the driver makes it from those (run_note, output/stderr_note.h),
  // since the note's words are the outputs' concern. Empty after a complete run or a break.
  std::string message = {};
  // The same as the screen says it (code page 437): the fault line, "File:LOCAL.DAT not found",
  // the end of the input or the refused line. Empty when the message is.
  std::string screen_text = {};
};

inline constexpr std::string_view kModuleName = "CTLCHECK";
inline constexpr std::string_view kInputEndedMessage = "Input ended before all paths were entered";

// The fault line's text without its line ends.
std::string fault_line(std::string_view message, FaultLocation location);

// Performs the sequence and ends the run: the one place where a run's faults, breaks and the
// end of its input are caught.
RunOutcome run_through(MainSequence& sequence, RunServices services);

}  // namespace zambro
