// Pipes as inputs. A pipe reads only once and only in order, while the run reads each list more
// than once (its count, then the list itself), the check and the JSON read every input again,
// and a packet's reader seeks; so a pipe is read whole into memory at its first opening, and
// every reading of it after that, the first included, is served from that copy. It is never
// read from the pipe again, so what a later reading is held to is exactly what the run read.
// A regular file never goes through here: it is streamed, as ever.
//
// The copy is taken by the pipe's identity, so that two names of one pipe (/dev/stdin and
// /dev/fd/0) read one copy. A pipe holds at most kLimit bytes; one with more is a fault when it
// is opened, before anything of it is used (files_fault_site::kPipeCopy). The copy is read
// through the host's stream, so a pipe whose writer is silent waits as any read does and a
// signal ends the wait.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace zambro {

// The copies of the pipes that a run read: the run fills them, and the readings after it (the
// check's, the JSON's) are served from them.
class PipeCopies {
 public:
  static constexpr std::size_t kLimit = std::size_t{64} << 20;

  // A stream of the copy of the pipe at `native_path`, made from `host` if it has none yet.
  // REQUIRES: host.kind(native_path) == FileKind::kPipe
  std::unique_ptr<InputStream> open(FileSystem& host, const std::string& native_path);

 private:
  struct Copy {
    FileIdentity identity;
    std::shared_ptr<const std::string> bytes;
  };

  std::shared_ptr<const std::string> find(FileIdentity identity) const;

  std::vector<Copy> copies_;
};

// The host's file system with every pipe read through `copies`; the host's own for all else.
class PipeCopyingFileSystem final : public FileSystem {
 public:
  // REQUIRES: host and copies outlive this
  PipeCopyingFileSystem(FileSystem& host, PipeCopies& copies) : host_(host), copies_(copies) {}

  FileKind kind(const std::string& native_path) override { return host_.kind(native_path); }
  std::optional<FileIdentity> identity(const std::string& native_path) override {
    return host_.identity(native_path);
  }
  std::vector<std::string> list_directory(const std::string& native_path) override {
    return host_.list_directory(native_path);
  }
  bool follows_foreign_link(const std::string& native_path) override {
    return host_.follows_foreign_link(native_path);
  }
  std::string native_name(std::string_view cp437_bytes) override {
    return host_.native_name(cp437_bytes);
  }
  std::optional<std::string> home_directory(const std::string& user_name) override {
    return host_.home_directory(user_name);
  }
  bool has_drive_letters() const override { return host_.has_drive_letters(); }
  std::string current_directory() override { return host_.current_directory(); }
  std::vector<StandardStream> standard_streams() override { return host_.standard_streams(); }
  std::unique_ptr<InputStream> open_for_reading(const std::string& native_path) override;
  std::unique_ptr<OutputStream> open_for_writing(const std::string& native_path) override {
    return host_.open_for_writing(native_path);
  }

 private:
  FileSystem& host_;
  PipeCopies& copies_;
};

}  // namespace zambro
