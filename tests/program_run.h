// Runs the built zambro as a user would: in a directory of its own, with bytes on standard
// input, and hands back what it printed and how it ended.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testing/scratch_directory.h"

namespace zambro::e2e {

struct ProgramResult {
  int exit_status = -1;   // the exit status, or -1 when a signal ended it
  int signal_number = 0;  // the signal that ended it, or 0
  std::string out;
  std::string err;
  std::chrono::milliseconds took{0};
  long peak_memory_kb = 0;         // the largest resident set it had
  bool interruption_sent = false;  // the Interruption's signal was sent before zambro ended
};

// A signal sent to zambro from outside while it runs: once `after` has passed and, when given,
// `ready` (asked every few milliseconds with zambro's process id) holds, so that the signal
// comes in the state the test is about however slowly the run goes. A run that ends first is
// never sent it; ProgramResult::interruption_sent tells.
struct Interruption {
  int signal_number = 0;
  std::chrono::milliseconds after{0};
  std::function<bool(pid_t)> ready = {};
};

// How run_program runs zambro, beside its arguments and input.
struct RunOptions {
  // Kills zambro and fails the current test when it runs longer.
  std::chrono::milliseconds limit = std::chrono::seconds(20);
  // A command, looked up in PATH, that is given zambro and its arguments to run.
  std::vector<std::string> launcher = {};
  std::optional<Interruption> interruption = std::nullopt;
  // Standard input stays open, without a byte after `input`, until zambro ends: a read of it
  // waits, as from a terminal nobody types at.
  bool input_stays_open = false;
};

// Runs zambro with `arguments` in `directory`, `input` on its standard input (closed after).
// Kills it and fails the current test when it runs longer than `limit`. A non-empty `launcher`
// is a command, looked up in PATH, that is given zambro and its arguments to run, such as
// setpriv to run it as another user.
//
// The zambro run is the program under test: the one that ZAMBRO_BINARY names in the environment
// when it is set (a cross build's program behind its emulator, such as a script that runs it
// under qemu-user), otherwise the native one built beside these tests.
ProgramResult run_program(const std::filesystem::path& directory,
                          const std::vector<std::string>& arguments, const std::string& input,
                          std::chrono::milliseconds limit = std::chrono::seconds(20),
                          const std::vector<std::string>& launcher = {},
                          std::optional<Interruption> interruption = std::nullopt);
ProgramResult run_program(const std::filesystem::path& directory,
                          const std::vector<std::string>& arguments, const std::string& input,
                          const RunOptions& options);

// The same as run_program, with the native zambro built beside these tests, whatever the
// environment says: what a program under test of another build must match.
ProgramResult run_native_program(const std::filesystem::path& directory,
                                 const std::vector<std::string>& arguments,
                                 const std::string& input,
                                 std::chrono::milliseconds limit = std::chrono::seconds(20),
                                 const std::vector<std::string>& launcher = {});

// The same as run_program, with another program than zambro: a test-only build of it.
ProgramResult run_other_program(const std::string& binary, const std::filesystem::path& directory,
                                const std::vector<std::string>& arguments, const std::string& input,
                                std::chrono::milliseconds limit = std::chrono::seconds(20));

// True when the program under test is another than the native one (ZAMBRO_BINARY is set), so
// that a case can also be run natively and the two compared.
bool testing_another_build();

// The three paths as zambro reads them from a pipe: one a line, each line ended.
std::string typed_paths(std::string_view local, std::string_view host, std::string_view config);

// Copies the example lists and configuration file into `work`.
void copy_examples(const ScratchDirectory& work);

}  // namespace zambro::e2e
