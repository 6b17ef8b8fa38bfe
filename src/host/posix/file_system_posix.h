// The file system of a POSIX host, for the text files and the existence probe.
//
// Typed names reach it already mapped to native paths; a component's code page 437 letters of
// 80h and above become their UTF-8 characters. Opening never waits: not for a named pipe without
// a partner, not for a device. A file opened for writing is created with mode 0666 (the umask
// applies) and not cut until the first write-out. Every refusal of the system becomes the DOS
// message an operator of this program knows (open_fault_text), with the system's own reason
// ("Permission denied") as the fault's explanation. A call that a signal interrupted
// is repeated after the run-end check, so a signal that ends the run ends a blocked write too;
// every read runs the check first as well. A read of a pipe first waits for its bytes beside the
// signals' self-pipe (signal_pipes_posix.h), so that no signal can slip in before it blocks; a
// named pipe is a kPipe, whose reads wait for a writer that has not come yet.
// follows_foreign_link walks a path as the kernel does, a component at a time with lstat and
// readlink, and judges each link by the directory that holds it; a stream is a terminal when
// isatty says so. A home directory is looked up as home_directory.h tells. The own outputs are
// descriptors 1 and 2 as they are when asked, by fstat; the null device is told by its device
// number, whatever name reached it. A regular file opened for writing is locked, when asked, by
// a record lock over the whole file (see PosixOutputStream::try_lock).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "host/run_end_check.h"

namespace zambro {

class PosixFileSystem : public FileSystem {
 public:
  // The check runs after every interrupted call, in the streams this file system opens too.
  explicit PosixFileSystem(RunEndCheck run_end_check = {});

  FileKind kind(const std::string& native_path) override;
  std::optional<FileIdentity> identity(const std::string& native_path) override;
  std::vector<std::string> list_directory(const std::string& native_path) override;
  bool follows_foreign_link(const std::string& native_path) override;
  std::string native_name(std::string_view cp437_bytes) override;
  std::optional<std::string> home_directory(const std::string& user_name) override;
  std::string current_directory() override;
  std::vector<StandardStream> standard_streams() override;
  std::unique_ptr<InputStream> open_for_reading(const std::string& native_path) override;
  std::unique_ptr<OutputStream> open_for_writing(const std::string& native_path) override;

 private:
  RunEndCheck run_end_check_;
};

// The message for an errno value. A missing entry (ENOENT) is "File not found" when the
// directory that should hold `native_path` exists and "Path not found" when it does not.
std::string_view open_fault_text(FileSystem& fs, int error_number, const std::string& native_path);
// The message for an errno value from a read, a write, a truncation or a close.
std::string_view io_fault_text(int error_number);

}  // namespace zambro
