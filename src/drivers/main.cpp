// zambro: checks a BBS's conference mapping against its mail host. This file only wires the
// host's terminal, keys and files to the comparison and turns its outcome into an exit status.
#include <new>
#include <string>
#include <string_view>
#include <variant>

#include "app/output/command_line.h"
#include "app/run/exit_status.h"
#include "app/run/run_record.h"
#include "drivers/terminal_runs.h"
#include "drivers/unattended_run.h"
#include "host/command_line_arguments.h"
#include "host/fd_write.h"
#include "host/run_endpoints.h"
#include "host/signals.h"
#include "host/standard_descriptors.h"
#include "host/standard_output.h"
#include "text/fault.h"

namespace {

// Writes the answer to --help or --version. A write that fails is told as every failed write to
// standard output is, and is no success: `zambro --help > /dev/full` would otherwise pass for a
// text that was written.
int answer(std::string_view text) {
  using namespace zambro;
  StandardOutput out(1);
  out.write(text);
  if (!out.failed()) return static_cast<int>(ExitStatus::kComplete);
  write_all(2, "zambro: " + out.failure() + "\n");
  return static_cast<int>(ExitStatus::kFault);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zambro;
  open_closed_standard_descriptors();
  try {
    const auto parsed = parse_command_line(command_line_arguments(argc, argv));
    if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
      write_all(2, error->text);
      return static_cast<int>(ExitStatus::kUsage);
    }
    const CommandLineOptions& options = *std::get_if<CommandLineOptions>(&parsed);
    if (options.request == CommandLineOptions::Request::kHelp) return answer(help_text());
    if (options.request == CommandLineOptions::Request::kVersion) {
      return answer(std::string("zambro ") + ZAMBRO_VERSION + "\n");
    }
    install_signal_handlers();
    // No run keeps its CONVERT lines: the check reads them again after it, held to digests of
    // what the run read, which are taken only when such a reading follows the run.
    RunRecord record;
    if (!options.check && !options.json) record.leave_out_digests();
    const RunEndpoints ends(options.all_paths_given());
    if (ends.mode().screen == ScreenTo::kNowhere) return run_headless(record, options);
    if (ends.mode().line_mode) return run_in_line_mode(ends, record, options);
    return run_in_terminal(ends, record, options);
  } catch (const std::bad_alloc&) {
    // The run turns exhausted memory into its fault line; what allocates before it (the
    // record's tables) or after it (the dump, the check and its lines) ends here, with the
    // terminal already given back. The note is
    // written in pieces, for there is no memory to join them.
    write_all(2, "zambro: ");
    write_all(2, fault_text::kOutOfMemory);
    write_all(2, "\n");
    return static_cast<int>(ExitStatus::kFault);
  }
}
