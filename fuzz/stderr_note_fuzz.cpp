// The notes on standard error over any names and texts: a fault's note and a missing file's are
// one line each, well-formed UTF-8 without a single control character (the program adds the
// line end), whatever bytes the file's name, the fault's message and its explanation hold. A
// name with a control character or a byte outside UTF-8 is shown in the shell's quoted form and
// reads back as the very name; any other name stands as it is, in double quotes when a blank is
// at either end.
//
// Input: a selector byte (which note, a typed or a given name, the current directory), the
// fault's line, then the name, the message and the explanation, separated by NUL bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/output/stderr_note.h"
#include "app/run/fault_sites.h"
#include "files/fault_sites.h"
#include "files/path_mapping.h"
#include "files/shown_path.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "testing/memory_file_system.h"
#include "testing/shell_word.h"
#include "testing/utf8_text.h"
#include "text/shell_quoting.h"

namespace {

using namespace zambro;

constexpr std::array<std::string_view, 3> kDirectories = {"/", "/bbs", ""};
constexpr std::array<FaultLocation, 3> kSites = {
    files_fault_site::kReadLine, files_fault_site::kWriteTarget, app_fault_site::kOutOfMemory};

std::string_view next_part(std::string_view& rest) {
  const std::size_t end = rest.find('\0');
  const std::string_view part = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return part;
}

void check_one_shown_line(std::string_view note) {
  FUZZ_CHECK(!note.empty());
  FUZZ_CHECK(is_shown_text(note));
}

// The note starts with `name` as the notes show it, followed by `after`.
void check_shown_name(std::string_view note, const std::string& name, std::string_view after) {
  if (needs_shell_quoting(name)) {
    const std::optional<QuotedPrefix> quoted = quoted_prefix(note);
    FUZZ_CHECK(quoted && quoted->length > 0);
    FUZZ_CHECK(quoted->bytes == name);
    FUZZ_CHECK(note.substr(quoted->length).starts_with(after));
    return;
  }
  const bool blank_at_end = !name.empty() && (name.front() == ' ' || name.back() == ' ');
  const std::string shown = blank_at_end ? "\"" + name + "\"" : name;
  FUZZ_CHECK(note.starts_with(shown));
  FUZZ_CHECK(note.substr(shown.size()).starts_with(after));
}

void fuzz_fault_note(std::uint8_t selector, long line, std::string_view name,
                     std::string_view message, std::string_view explanation) {
  Fault fault(message, kSites[selector % kSites.size()]);
  if (!name.empty()) fault.concern(name);
  if (line > 0) fault.at_line(line);
  if (!explanation.empty()) fault.explain(explanation);
  const std::string_view directory = kDirectories[(selector >> 2) % kDirectories.size()];
  const std::string note = fault_note(fault, directory);
  check_one_shown_line(note);
  if (name.empty()) return;
  const std::string at_line = line > 0 ? ":" + std::to_string(line) + ": " : ": ";
  check_shown_name(note, shown_path(name, directory), at_line);
}

void fuzz_missing_file_note(std::uint8_t selector, std::string_view name) {
  MemoryFileSystem fs;
  fs.add_file("LISTS/CONTROL.DAT", "x");
  fs.add_directory("Dir");
  fs.add_device("dev/null");
  fs.translate('\x82', "\xC3\xA9");
  const PathName path = selector & 0x10 ? PathName::given(name) : PathName::typed(name);
  const std::string note = missing_file_note(fs, "Local Control DAT", path);
  check_one_shown_line(note);
  if (name.empty()) {
    FUZZ_CHECK(note == "Local Control DAT: no path was given");
    return;
  }
  FUZZ_CHECK(note.find(": not found") != std::string::npos || note.ends_with(": is a directory") ||
             note.ends_with(": is not a regular file"));
  // A name with a drive letter maps to nothing and is shown as it came.
  const std::optional<NativeName> native = map_directory_part(fs, path);
  if (!native || path.form() == PathBytes::kCp437) return;
  const std::string opened =
      native->directory + look_up_component(fs, native->directory, native->last);
  check_shown_name(note, shown_path(opened, fs.current_directory()), ": ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::uint8_t selector = input.byte();
  const long line = input.in_range(0, 70000);
  std::string_view rest = input.rest();
  const std::string_view name = next_part(rest);
  const std::string_view message = next_part(rest);
  const std::string_view explanation = next_part(rest);
  if (selector & 0x80) {
    fuzz_missing_file_note(selector, name);
  } else {
    fuzz_fault_note(selector, line, name, message, explanation);
  }
  return 0;
}
