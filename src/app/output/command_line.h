// The command line, read as GNU tools read theirs:
//
//   zambro [OPTIONS] [LOCAL [HOST [CONFIG]]]
//
// Options and paths may come in any order; "--" ends the options, so that every argument after
// it is a path, one starting with "-" too. Long options are matched by their whole name only
// (no abbreviations); one that takes an argument has it after "=" or as the next argument
// (--report=PATH, --report PATH); --color's argument is optional and comes only after "="
// (--color, --color=never), as in GNU tools. -h and -V may be grouped ("-hV"). --help and --version
// are acted on where they stand: what follows them is not looked at. At most three paths. --json,
// --diff and --screen exclude each other, in any order ("cannot combine --json and --screen",
// "cannot combine --diff and --json").
//
// The parse is a pure function of the arguments: it opens nothing and reads no environment.
// What it refuses comes back as the exact text for standard error, GNU getopt's and
// coreutils' wording, with the line that points to --help; an argument it quotes that holds a
// control character is shown in the shell's quoted form (shell_quoting.h), never raw.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/output/colour_choice.h"

namespace zambro {

// How the final screen goes to standard output, where it goes there (an unattended run, or one
// whose screen is on the terminal while standard output is not): as text, with ANSI colours, or
// not at all, so that only the check's lines (or nothing) reach standard output.
enum class ScreenForm { kText, kAnsi, kNone };

struct CommandLineOptions {
  enum class Request { kRun, kHelp, kVersion };

  Request request = Request::kRun;
  ScreenForm screen = ScreenForm::kText;
  bool check = false;
  // The whole run as one JSON document on standard output instead of the screen and the
  // check's lines; it implies the check. It cannot be combined with --screen, whose only
  // business is what goes to standard output.
  bool json = false;
  // The fixes the check proposes, as a patch of the configuration on standard output instead of
  // the screen and the check's lines; it implies the check, whose status it keeps. It cannot be
  // combined with --json or --screen.
  bool diff = false;
  // The paths given, native bytes as the arguments hold them, in field order: local, host,
  // configuration. At most three.
  std::vector<std::string> paths;
  // Where the report goes, native bytes; nullopt for compare.rpt in the current directory.
  std::optional<std::string> report;
  // Whether the check's lines and the notes on standard error are coloured (colour_choice.h):
  // --color=WHEN; a plain --color is always, as GNU tools take it.
  ColourWhen colour = ColourWhen::kAuto;
  // --no-notes leaves the check's note lines out; the summary still counts them, and the JSON
  // document keeps them.
  bool notes = true;

  // With all three paths given the run needs no key at all.
  bool all_paths_given() const { return paths.size() == 3; }
};

// What standard error is told of a command line that was not understood, each line ended.
struct CommandLineError {
  std::string text;
};

// `arguments` are the program's arguments after its name.
std::variant<CommandLineOptions, CommandLineError> parse_command_line(
    const std::vector<std::string>& arguments);

// The text of --help.
std::string_view help_text();

}  // namespace zambro
