/*
 * Turns the program's arguments into options or a refusal text ready to print. The parser walks
 * the arguments once from left to right: paths are collected, and options are looked up in a table
 * and applied to the options built so far. The first refusal stops the walk, and so does the first
 * request for help or version. Rules that involve several arguments, such as too many paths or
 * options that exclude each other, are checked only after the walk. The help text stands apart
 * from the tables and is kept in step by hand.
 */
#include "app/output/command_line.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "text/shell_quoting.h"

namespace zambro {
namespace {

constexpr std::string_view kProgram = "zambro";
// LOCAL, HOST and CONFIG, in that order.
constexpr std::size_t kMaxPaths = 3;

enum class OptionName { kCheck, kJson, kDiff, kHelp, kVersion, kScreen, kReport, kColor, kNoNotes };

// With takes_argument both "--screen=ansi" and "--screen ansi" work. With optional_argument only
// the "=" form does: in "--color never" the word never is taken as a path.
struct LongOption {
  std::string_view name;
  OptionName option;
  bool takes_argument;
  // An argument that may follow "=", never as the next argument.
  bool optional_argument = false;
};

// Names are matched whole, so an abbreviation such as "--vers" is refused. The size must equal the
// number of entries: a larger one would leave an entry with an empty name, which "--=x" would
// match. A new option also needs a case in apply and a place in the help text.
constexpr std::array<LongOption, 9> kLongOptions = {{
    {"check", OptionName::kCheck, false},
    {"json", OptionName::kJson, false},
    {"diff", OptionName::kDiff, false},
    {"help", OptionName::kHelp, false},
    {"version", OptionName::kVersion, false},
    {"screen", OptionName::kScreen, true},
    {"report", OptionName::kReport, true},
    {"color", OptionName::kColor, false, true},
    {"no-notes", OptionName::kNoNotes, false},
}};

// An option's argument by the name it is given as (--screen=ansi, --color=never).
template <typename Value>
struct NamedValue {
  std::string_view name;
  Value value;
};
// A refused value is answered with these names in this order.
constexpr std::array<NamedValue<ScreenForm>, 3> kScreenValues = {{
    {"text", ScreenForm::kText},
    {"ansi", ScreenForm::kAnsi},
    {"none", ScreenForm::kNone},
}};
constexpr std::array<NamedValue<ColourWhen>, 3> kColourValues = {{
    {"auto", ColourWhen::kAuto},
    {"always", ColourWhen::kAlways},
    {"never", ColourWhen::kNever},
}};

// The match is exact and minds case, so "ANSI" is not found. The caller turns nullopt into a
// refusal, since it knows the option's name.
template <typename Value, std::size_t N>
std::optional<Value> value_named(const std::array<NamedValue<Value>, N>& values,
                                 std::string_view name) {
  for (const NamedValue<Value>& value : values) {
    if (value.name == name) return value.value;
  }
  return std::nullopt;
}

// A refusal: "zambro: <what>", then whatever explains it, then the pointer to --help.
CommandLineError refusal(std::string_view what, std::string_view explanation = {}) {
  // The first line gets its line end here, so `what` carries none; an explanation must bring its
  // own, or the pointer to --help would run on in its last line.
  std::string text(kProgram);
  text += ": ";
  text += what;
  text += '\n';
  text += explanation;
  text += "Try '";
  text += kProgram;
  text += " --help' for more information.\n";
  return {text};
}

// An argument in single quotes, as getopt shows it; one with a control character in the shell's
// quoted form instead, which is in quotes already and cannot drive the terminal.
std::string quoted(std::string_view text) {
  if (needs_shell_quoting(text)) return shell_quoted(text);
  std::string quoted_text;
  quoted_text.reserve(text.size() + 2);
  quoted_text += '\'';
  quoted_text += text;
  quoted_text += '\'';
  return quoted_text;
}

// Reads the arguments one by one; a refusal ends the reading.
class Parser {
 public:
  // Keeps a reference, so the arguments must outlive the parser. One parser reads one command
  // line: the options, the error and the flags are not reset by parse.
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  std::variant<CommandLineOptions, CommandLineError> parse() {
    bool options_ended = false;
    for (next_ = 0; next_ < arguments_.size() && !done_;) {
      // The index moves on before the argument is handled, so that long_option finds an option's
      // separate argument at next_ and can step over it.
      const std::string& argument = arguments_[next_++];
      // A lone "-" and an empty argument are paths. After "--" everything is, even a second "--".
      if (options_ended || argument == "-" || !argument.starts_with('-')) {
        options_.paths.push_back(argument);
      } else if (argument == "--") {
        options_ended = true;
      } else if (argument.starts_with("--")) {
        long_option(argument);
      } else {
        short_options(argument);
      }
      // Checked after each argument, so the first mistake is the one reported: "--bogus --help" is
      // refused, while "--help --bogus" shows the help.
      if (error_) return *error_;
    }
    // Must stay ahead of the checks below, so that a request for help is answered even after four
    // paths or after --json with --screen.
    if (done_) return options_;
    if (options_.paths.size() > kMaxPaths) {
      // Index 3 is the fourth path, the first one too many.
      return refusal("extra operand " + quoted(options_.paths[kMaxPaths]));
    }
    // Tests whether the option was given, not its value: an explicit --screen=text chooses the
    // default form and could not be told from no option at all.
    if (options_.json && screen_given_) return refusal("cannot combine --json and --screen");
    if (options_.diff && options_.json) return refusal("cannot combine --diff and --json");
    if (options_.diff && screen_given_) return refusal("cannot combine --diff and --screen");
    return options_;
  }

 private:
  void long_option(std::string_view argument) {
    const std::string_view body = argument.substr(2);
    const std::size_t equals = body.find('=');
    // Without "=" the position is npos, and substr then takes the whole body as the name.
    const std::string_view name = body.substr(0, equals);
    const auto* found = std::find_if(kLongOptions.begin(), kLongOptions.end(),
                                     [&](const LongOption& o) { return o.name == name; });
    if (found == kLongOptions.end()) {
      error_ = refusal("unrecognized option " + quoted(argument));
      return;
    }
    const std::string shown_name = "--" + std::string(name);
    std::optional<std::string> value;
    // Only the first "=" splits, so "--report=a=b.rpt" names the file "a=b.rpt". "--screen=" gives
    // an empty value, which is not the same as none and is refused later as an invalid argument.
    if (equals != std::string_view::npos) value = std::string(body.substr(equals + 1));
    if (!found->takes_argument && !found->optional_argument && value) {
      error_ = refusal("option " + quoted(shown_name) + " doesn't allow an argument");
      return;
    }
    // The next argument is taken whatever it looks like: "--report --json" names a report file
    // "--json" and does not ask for JSON.
    if (found->takes_argument && !value) {
      if (next_ == arguments_.size()) {
        error_ = refusal("option " + quoted(shown_name) + " requires an argument");
        return;
      }
      value = arguments_[next_++];
    }
    apply(found->option, shown_name, value);
  }

  // Letters may be joined, and are read until one ends the reading: "-hV" asks for help only, and
  // "-xh" is refused at x. There is at least one letter, because parse takes a lone "-" as a path.
  void short_options(std::string_view argument) {
    for (const char letter : argument.substr(1)) {
      if (letter == 'h') {
        apply(OptionName::kHelp, "-h", std::nullopt);
      } else if (letter == 'V') {
        apply(OptionName::kVersion, "-V", std::nullopt);
      } else {
        error_ = refusal("invalid option -- " + quoted(std::string_view(&letter, 1)));
      }
      if (done_ || error_) return;
    }
  }

  // Long and short forms meet here; shown_name is the form to quote in a refusal. Options given
  // twice are simply applied twice, so the last --screen, --color or --report holds.
  void apply(OptionName option, std::string_view shown_name,
             const std::optional<std::string>& value) {
    switch (option) {
      case OptionName::kCheck:
        options_.check = true;
        return;
      case OptionName::kJson:
        options_.json = true;
        // Sets check too, so that the rest of the program need not know which options imply it.
        options_.check = true;
        return;
      case OptionName::kDiff:
        options_.diff = true;
        options_.check = true;
        return;
      case OptionName::kHelp:
        return request(CommandLineOptions::Request::kHelp);
      case OptionName::kVersion:
        return request(CommandLineOptions::Request::kVersion);
      case OptionName::kScreen:
        // The string made by value_or lives until this statement ends, so screen may look at it
        // but must not keep a view of it.
        return screen(shown_name, value.value_or(""));
      case OptionName::kReport:
        return report(shown_name, value.value_or(""));
      case OptionName::kColor:
        return colour(shown_name, value);
      case OptionName::kNoNotes:
        options_.notes = false;
        return;
    }
  }

  // --help and --version answer at once, whatever follows them.
  void request(CommandLineOptions::Request request) {
    options_.request = request;
    // Ends both the walk in parse and the letters in short_options.
    done_ = true;
  }

  void screen(std::string_view shown_name, std::string_view value) {
    // Set before the value is judged; a bad value is refused in any case, so the flag matters only
    // for a good one.
    screen_given_ = true;
    if (const std::optional<ScreenForm> form = value_named(kScreenValues, value)) {
      options_.screen = *form;
      return;
    }
    error_ = invalid_argument(kScreenValues, value, shown_name);
  }

  // A plain --color asks for colour, as in GNU tools.
  void colour(std::string_view shown_name, const std::optional<std::string>& value) {
    // No value means a plain --color. "--color=" has an empty value instead, and is refused below
    // with the list of valid ones.
    if (!value) {
      options_.colour = ColourWhen::kAlways;
      return;
    }
    if (const std::optional<ColourWhen> when = value_named(kColourValues, *value)) {
      options_.colour = *when;
      return;
    }
    error_ = invalid_argument(kColourValues, *value, shown_name);
  }

  // For --color=blue the text reads "invalid argument 'blue' for '--color'", followed by one line
  // for each of auto, always and never. The list comes from the same table the lookup uses, so the
  // two cannot drift apart.
  template <typename Value, std::size_t N>
  static CommandLineError invalid_argument(const std::array<NamedValue<Value>, N>& values,
                                           std::string_view value, std::string_view shown_name) {
    std::string valid = "Valid arguments are:\n";
    for (const NamedValue<Value>& named : values) valid += "  - " + quoted(named.name) + "\n";
    return refusal("invalid argument " + quoted(value) + " for " + quoted(shown_name), valid);
  }

  // An empty name would be taken, and fail only after the whole run, when the report is opened:
  // refused here, where the option can still be named.
  void report(std::string_view shown_name, const std::string& value) {
    if (value.empty()) {
      error_ = refusal("invalid argument '' for " + quoted(shown_name) + ": a file name is needed");
      return;
    }
    options_.report = value;
  }

  const std::vector<std::string>& arguments_;
  // The next argument to read, moved on by parse for every argument and by long_option for a
  // separate value.
  std::size_t next_ = 0;
  CommandLineOptions options_;
  // Set by the handlers instead of being returned; each caller must look at it before it reads on.
  std::optional<CommandLineError> error_;
  bool done_ = false;
  bool screen_given_ = false;
};

// Nothing ties this text to the tables above: an option, a value or a default changed there must
// be changed here by hand.
constexpr std::string_view kHelp =
    "zambro - checks which local conference is paired with which host conference\n"
    "\n"
    "usage: zambro [OPTIONS] [LOCAL [HOST [CONFIG]]]\n"
    "\n"
    "It reads the local CONTROL.DAT (LOCAL), the host's CONTROL.DAT (HOST) and the\n"
    "mail network's configuration file (CONFIG), whose CONVERT lines pair a local\n"
    "conference number with a host conference number. It writes compare.rpt in the\n"
    "current directory: one row per CONVERT line with the name and number of each\n"
    "side. A list may be the QWK packet it came in (HUBID.QWK, a ZIP archive, judged\n"
    "by its bytes): its CONTROL.DAT is then the list, read straight from the packet.\n"
    "On Linux and other POSIX systems an input may also be a pipe, such as\n"
    "<(unzip -p HUB.QWK CONTROL.DAT): it is read once, whole, 64 MB at most.\n"
    "\n"
    "Each path given is entered into its field as if typed, taken as it stands (no\n"
    "quotes, no commas); the paths not given are asked for.\n"
    "\n"
    "Its 80 x 25 screen is drawn on the terminal when standard input is a terminal\n"
    "and a path is left to type (on /dev/tty when standard output is not that\n"
    "terminal: the final screen and the check's lines then go to standard output\n"
    "at the end), and with all three paths given only when standard output is the\n"
    "terminal, so that 'zambro --check LOCAL HOST CONFIG | less' leaves it to the\n"
    "pager. A terminal of 24 rows shows rows 1-24, or 2-25 while row 25 is in use.\n"
    "With TERM dumb or unset each path is asked for on a line of its own and the\n"
    "final screen is printed as text. Otherwise it runs unattended: the paths not\n"
    "given are read one per line from standard input, and the final screen is\n"
    "written to standard output; with all three paths given it reads no input.\n"
    "\n"
    "  --check          after a complete run, list the pairings to fix, one line\n"
    "                   each (as file:line: ...), and a summary; below the screen in\n"
    "                   a terminal, after the screen and an empty line otherwise\n"
    "  --json           instead of the final screen and the check's lines, one JSON\n"
    "                   document on standard output after the run, complete or not:\n"
    "                   the paths, both lists, every CONVERT line, the findings, the\n"
    "                   exit status and the fault (implies --check; cannot be\n"
    "                   combined with --screen)\n"
    "  --diff           instead of the final screen and the check's lines, after a\n"
    "                   complete run, the fixes the check can work out (a host\n"
    "                   number, a pairing to add, a CONVERT line in another case\n"
    "                   or indented) as a unified diff of CONFIG that GNU patch\n"
    "                   applies; nothing when there is none. CONFIG itself is\n"
    "                   never written (implies --check and its status; cannot be\n"
    "                   combined with --json or --screen)\n"
    "  --no-notes       leave the check's note lines out (the summary still counts\n"
    "                   them; the JSON document keeps them)\n"
    "  --color[=WHEN]   colour the check's lines and the notes on standard error as\n"
    "                   compilers do: WHEN is auto (the default: only on a terminal,\n"
    "                   and not with NO_COLOR set or TERM=dumb), always (also what a\n"
    "                   plain --color means) or never\n"
    "  --report=PATH    write the report to PATH instead of compare.rpt (the same\n"
    "                   refusals: never over an input file, never into standard\n"
    "                   output or error, never into a terminal; one run at a time)\n"
    "  --screen=text    the final screen as 25 lines of plain text (the default)\n"
    "  --screen=ansi    the final screen with its colours as ANSI escape sequences\n"
    "  --screen=none    no final screen on standard output: only the check's lines,\n"
    "                   if any (for cron mail); a screen drawn on the terminal stays\n"
    "  -h, --help       this text\n"
    "  -V, --version    the program's version\n"
    "  --               the end of the options: every argument after it is a path\n"
    "\n"
    "example, from cron:\n"
    "  cd /bbs/reports && zambro --check --screen=none /bbs/CONTROL.DAT \\\n"
    "      /rnet/HOST.DAT /rnet/RNET.CFG > check.txt ||\n"
    "      mail -s 'conference pairings' sysop < check.txt\n"
    "and the fixes, applied after a look:\n"
    "  zambro --diff LOCAL HOST CONFIG > fix.diff; patch CONFIG < fix.diff\n"
    "\n"
    "exit status: 0 compare.rpt written completely, 1 an input file is missing,\n"
    "2 a fault stopped the run, 3 the run was broken off or the input ended before\n"
    "all paths were entered, 4 --check found a problem in the pairings, 64 the\n"
    "command line was not understood, 128+N ended by signal N.\n";

}  // namespace

std::variant<CommandLineOptions, CommandLineError> parse_command_line(
    const std::vector<std::string>& arguments) {
  // A fresh parser for each call, so nothing carries over from one command line to the next.
  return Parser(arguments).parse();
}

std::string_view help_text() {
  // The view points at a string literal and stays valid for the whole run.
  return kHelp;
}

}  // namespace zambro
