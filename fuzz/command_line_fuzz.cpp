// The command line over any arguments: the parse never throws. A refusal is the text standard
// error gets: "zambro: WHAT" on one line, well-formed UTF-8 without a control character but the
// line ends (an argument it quotes is shown in the shell's quoted form, never raw), ending with
// the pointer to --help. Options that it takes hold only what the arguments gave: every path is
// an argument, in order, every argument after "--" among them, and at most three of them for a
// run. Written back as a canonical command line (each option in its long form, the paths after
// "--"), the options parse to themselves.
//
// Input: the arguments, separated by NUL bytes, which no argument can hold.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/output/command_line.h"
#include "fuzz_check.h"
#include "testing/utf8_text.h"

namespace {

using namespace zambro;

std::vector<std::string> arguments_of(std::string_view bytes) {
  std::vector<std::string> arguments;
  for (;;) {
    const std::size_t end = bytes.find('\0');
    arguments.emplace_back(bytes.substr(0, end));
    if (end == std::string_view::npos) return arguments;
    bytes.remove_prefix(end + 1);
  }
}

void check_refusal(const CommandLineError& error) {
  const std::string_view text = error.text;
  constexpr std::string_view kTryHelp = "Try 'zambro --help' for more information.\n";
  FUZZ_CHECK(text.starts_with("zambro: "));
  FUZZ_CHECK(text.ends_with(kTryHelp));
  FUZZ_CHECK(text.size() > kTryHelp.size());
  FUZZ_CHECK(is_shown_text(text, U"\n"));
  // What was refused stands on the first line: an argument's newline does not split it.
  const std::string_view first = text.substr(0, text.find('\n'));
  FUZZ_CHECK(first.size() > 8);
  const std::string_view rest = text.substr(first.size() + 1);
  FUZZ_CHECK(rest == kTryHelp || rest.starts_with("Valid arguments are:\n"));
}

// Every path is an argument, in order; every argument after the "--" that ends the options is
// a path.
void check_paths(const CommandLineOptions& options, const std::vector<std::string>& arguments) {
  std::size_t next = 0;
  for (const std::string& path : options.paths) {
    while (next < arguments.size() && arguments[next] != path) ++next;
    FUZZ_CHECK(next < arguments.size());
    ++next;
  }
  if (options.request != CommandLineOptions::Request::kRun) return;
  FUZZ_CHECK(options.paths.size() <= 3);
  // The "--" that ends the options: the first one that is no option's argument.
  std::size_t end = 0;
  for (bool after_option = false; end < arguments.size(); ++end) {
    if (after_option) {
      after_option = false;
    } else if (arguments[end] == "--") {
      break;
    } else {
      after_option = arguments[end] == "--report" || arguments[end] == "--screen";
    }
  }
  if (end == arguments.size()) return;
  const std::size_t after = arguments.size() - end - 1;
  FUZZ_CHECK(options.paths.size() >= after);
  for (std::size_t i = 0; i < after; ++i) {
    FUZZ_CHECK(options.paths[options.paths.size() - after + i] == arguments[end + 1 + i]);
  }
}

std::vector<std::string> canonical(const CommandLineOptions& options) {
  std::vector<std::string> arguments;
  if (options.check && !options.json) arguments.emplace_back("--check");
  if (options.json) arguments.emplace_back("--json");
  if (options.screen == ScreenForm::kAnsi) arguments.emplace_back("--screen=ansi");
  if (options.screen == ScreenForm::kNone) arguments.emplace_back("--screen=none");
  if (options.report) arguments.push_back("--report=" + *options.report);
  if (!options.notes) arguments.emplace_back("--no-notes");
  if (options.colour == ColourWhen::kAlways) arguments.emplace_back("--color=always");
  if (options.colour == ColourWhen::kNever) arguments.emplace_back("--color=never");
  arguments.emplace_back("--");
  for (const std::string& path : options.paths) arguments.push_back(path);
  return arguments;
}

bool same(const CommandLineOptions& a, const CommandLineOptions& b) {
  return a.request == b.request && a.screen == b.screen && a.check == b.check && a.json == b.json &&
         a.paths == b.paths && a.report == b.report && a.colour == b.colour && a.notes == b.notes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> arguments =
      arguments_of(std::string_view(reinterpret_cast<const char*>(data), size));
  const auto parsed = parse_command_line(arguments);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    check_refusal(*error);
    return 0;
  }
  const CommandLineOptions& options = std::get<CommandLineOptions>(parsed);
  check_paths(options, arguments);
  if (options.json) FUZZ_CHECK(options.check);
  if (options.request != CommandLineOptions::Request::kRun) return 0;
  const auto again = parse_command_line(canonical(options));
  const auto* reparsed = std::get_if<CommandLineOptions>(&again);
  FUZZ_CHECK(reparsed != nullptr);
  FUZZ_CHECK(same(*reparsed, options));
  return 0;
}
