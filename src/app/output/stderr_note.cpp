#include "app/output/stderr_note.h"

#include <array>
#include <optional>
#include <span>

#include "app/output/colour_codes.h"
#include "app/run/fault_sites.h"
#include "files/fault_sites.h"
#include "files/packet/fault_sites.h"
#include "files/path_mapping.h"
#include "files/shown_path.h"
#include "screen/fault_sites.h"
#include "text/ascii.h"
#include "text/cp437.h"
#include "text/fault_sites.h"
#include "text/shell_quoting.h"

namespace zambro {
namespace {

constexpr std::array<std::span<const SitePlainWords>, 5> kCoreRegistries = {
    text_fault_site::kPlainWords,   screen_fault_site::kPlainWords, files_fault_site::kPlainWords,
    packet_fault_site::kPlainWords, app_fault_site::kPlainWords,
};

// The name as the open would use it, or nullopt when it maps to nothing (a drive letter).
std::optional<std::string> path_as_opened(FileSystem& fs, const PathName& path) {
  const std::optional<NativeName> name = map_directory_part(fs, path);
  if (!name) return std::nullopt;
  return name->directory + look_up_component(fs, name->directory, name->last);
}

// A name as the note shows it: one with a control character (or a byte outside UTF-8) in the
// shell's quoted form, so that it can neither drive the terminal nor split the line; else one
// with a blank at either end in double quotes, as the field takes it, so that the blank is seen.
std::string shown_file_name(std::string name) {
  if (needs_shell_quoting(name)) return shell_quoted(name);
  if (name.empty() || (name.front() != ' ' && name.back() != ' ')) return name;
  name.insert(name.begin(), '"');
  name += '"';
  return name;
}

// What the note says of a name that leads somewhere but to no input: a directory or a device
// was found, so "not found" would contradict itself.
std::string_view what_stands_there(InputStanding standing) {
  switch (standing) {
    case InputStanding::kDirectory:
      return ": is a directory";
    case InputStanding::kKeys:
      return ": not found: standard input is where the keys come from";
    case InputStanding::kOther:
      return ": is not a regular file";
    case InputStanding::kMissing:
    case InputStanding::kInput:
      break;
  }
  return ": not found";
}

}  // namespace

std::string_view plain_words_of(FaultLocation location) {
  for (const std::span<const SitePlainWords> registry : kCoreRegistries) {
    const std::string_view words = plain_words_in(registry, location);
    if (!words.empty()) return words;
  }
  return {};
}

std::string fault_note(const Fault& fault, std::string_view current_directory) {
  if (fault.explanation_is_whole()) return cp437::to_utf8(fault.explanation());
  std::string note;
  if (!fault.file().empty()) {
    note +=
        with_member(shown_file_name(shown_path(fault.file(), current_directory)), fault.member());
    if (fault.line() > 0) note.append(":").append(std::to_string(fault.line()));
    note += ": ";
  }
  const std::string message = cp437::to_utf8(fault.message());
  const std::string words = fault.explanation().empty()
                                ? std::string(plain_words_of(fault.location()))
                                : cp437::to_utf8(fault.explanation());
  if (words.empty() || equal_ignoring_ascii_case(words, message)) return note.append(message);
  return note.append(words).append(" (").append(message).append(")");
}

std::string missing_file_note(FileSystem& fs, std::string_view field, const PathName& path,
                              StandardInput standard_input) {
  if (path.bytes().empty()) return std::string(field).append(": no path was given");
  const std::optional<std::string> opened = path_as_opened(fs, path);
  if (!opened) {
    const std::string name =
        path.form() == PathBytes::kNative ? path.bytes() : cp437::to_utf8(path.bytes());
    return shown_file_name(name).append(": not found: ").append(kDriveLetterNamesNothing);
  }
  return shown_file_name(shown_path(*opened, fs.current_directory()))
      .append(what_stands_there(input_standing(fs, *opened, standard_input)));
}

std::string run_note(const RunOutcome& outcome, FileSystem& fs) {
  if (outcome.fault) return fault_note(*outcome.fault, fs.current_directory());
  if (outcome.missing) {
    return missing_file_note(fs, outcome.missing->field, outcome.missing->path,
                             outcome.missing->standard_input);
  }
  return outcome.message;
}

std::string note_line(std::string_view note, bool colour) {
  std::string line;
  if (!colour) {
    line.append("zambro: ").append(note);
  } else {
    line.append(colour_codes::kBold).append("zambro:").append(colour_codes::kPlain).append(" ");
    line.append(colour_codes::kRed).append(note).append(colour_codes::kPlain);
  }
  return line + "\n";
}

}  // namespace zambro
