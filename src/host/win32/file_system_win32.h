// The file system of a Windows host, through the Win32 API with UTF-16 names.
//
// Native paths are UTF-8 with "/" or "\" between components (the system takes both), a drive
// letter where the name has one; they become UTF-16 at each call. A typed component's code page
// 437 letters of 80h and above become their Unicode characters. Names are case-insensitive by
// the system, so every lookup finds its file as typed. Two names lead to one file when the
// volume serial number and the file index of what they open are equal, through any link or
// junction (reparse point) on the way. Files are opened in binary, sharing reading, writing and
// deleting with other programs as a POSIX host does; opening never waits (a busy pipe fails at
// once). A file opened for writing is created if missing and not cut until the first
// write-out. Every refusal of the system becomes the DOS message an operator of this program
// knows, with the reason in the words the C library gives the matching errno value ("No such
// file or directory"), so that the note on standard error reads as on any other host. Windows
// has no protected-links rule of its own and no sticky shared directories, so no link is
// foreign there; a link that leads onto an input is still refused by identity. Standard output
// and error count as own outputs when they are files on a disk. A file written is locked, when
// asked, by a byte-range lock far beyond its end (see lock_place), which another run's writer
// asks for too and nothing else minds. A named pipe is kOther, never an input: to tell what it
// is, the probe would have to open it, which connects to its server and takes one of its
// instances, and no shell of Windows hands a program a pipe by a name as `<(...)` does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "host/run_end_check.h"

namespace zambro {

class Win32FileSystem : public FileSystem {
 public:
  explicit Win32FileSystem(RunEndCheck run_end_check = {});

  FileKind kind(const std::string& native_path) override;
  std::optional<FileIdentity> identity(const std::string& native_path) override;
  std::vector<std::string> list_directory(const std::string& native_path) override;
  bool follows_foreign_link(const std::string& native_path) override;
  std::string native_name(std::string_view cp437_bytes) override;
  std::optional<std::string> home_directory(const std::string& user_name) override;
  bool has_drive_letters() const override { return true; }
  std::string current_directory() override;
  std::vector<StandardStream> standard_streams() override;
  std::unique_ptr<InputStream> open_for_reading(const std::string& native_path) override;
  std::unique_ptr<OutputStream> open_for_writing(const std::string& native_path) override;

 private:
  RunEndCheck run_end_check_;
};

}  // namespace zambro
