/*
 * Each check returns quietly when the write may go on and throws a Fault when it may not. Files
 * are compared by the identity the file system reports, and names serve only for the wording. The
 * link check and check_not_kept work on a path and so can run before the opening;
 * check_opened_for_writing and lock_for_writing need the open stream. No state is kept between the
 * calls.
 */
#include "files/write_target.h"

#include <optional>

#include "files/fault_sites.h"
#include "text/ascii.h"
#include "text/fault.h"
#include "text/strings.h"

namespace zambro {
namespace {

// `why` starts with a space because it is joined straight onto the name to form the message;
// `words` becomes the explanation.
[[noreturn]] void refuse(std::string_view name, std::string_view why, std::string_view words,
                         FaultLocation site = files_fault_site::kWriteTarget) {
  throw Fault(concatenate(name, why), site).explain(words);
}

// The note names the input once, and the report only when it was named otherwise (a link, a
// hard link, another spelling), so that `--report=LOCAL.DAT` reads "the report would overwrite
// the input LOCAL.DAT" rather than naming LOCAL.DAT three times.
[[noreturn]] void refuse_over_input(std::string_view name, const KeptFile& file) {
  // Ignoring case affects the wording alone, as identity has already decided the refusal.
  const std::string_view writer =
      equal_ignoring_ascii_case(name, file.shown_name) ? std::string_view("the report") : name;
  throw Fault(concatenate(name, concatenate(" would overwrite ", file.shown_name)),
              files_fault_site::kWriteTarget)
      .explain_whole(
          concatenate(writer, concatenate(" would overwrite the input ", file.shown_name)));
}

void refuse_if_kept(FileSystem& fs, std::string_view name, FileIdentity written,
                    std::span<const KeptFile> kept) {
  for (const KeptFile& file : kept) {
    // A kept path that yields no identity is passed over, and the rest are still compared.
    const std::optional<FileIdentity> identity = fs.identity(file.native_path);
    if (identity && *identity == written) refuse_over_input(name, file);
  }
}

}  // namespace

void check_links_to_write_through(FileSystem& fs, std::string_view name,
                                  const std::string& native_path) {
  if (fs.follows_foreign_link(native_path)) {
    refuse(name, " follows another user's link in a sticky directory",
           "a symbolic link that another user owns in a sticky, world-writable directory");
  }
}

void check_not_kept(FileSystem& fs, std::string_view name, const std::string& native_path,
                    std::span<const KeptFile> kept) {
  if (const std::optional<FileIdentity> identity = fs.identity(native_path)) {
    refuse_if_kept(fs, name, *identity, kept);
  }
}

void check_opened_for_writing(FileSystem& fs, std::string_view name, const OutputStream& stream,
                              std::span<const KeptFile> kept) {
  if (stream.is_terminal()) {
    refuse(name, " is a terminal", "a terminal, which would take the bytes written as commands");
  }
  // Taken from the open stream and not looked up by name again, so the file judged is the one the
  // bytes will go to, even if the name has since been pointed elsewhere.
  const FileIdentity written = stream.identity();
  refuse_if_kept(fs, name, written, kept);
  // Comes after the kept files, so an input that is also standard input is refused as an input.
  for (const StandardStream& standard : fs.standard_streams()) {
    if (standard.identity == written) {
      refuse(name, concatenate(" is ", standard.name),
             concatenate(concatenate("the file that ", standard.name),
                         standard.is_input ? " comes from, which the run reads"
                                           : " goes to, where the two would mix"));
    }
  }
}

// Has a fault location of its own, so a busy file can be told from a forbidden target.
void lock_for_writing(std::string_view name, OutputStream& stream) {
  if (!stream.try_lock()) {
    refuse(name, " is being written by another run", "locked by another run until that run ends",
           files_fault_site::kWriteLocked);
  }
}

}  // namespace zambro
