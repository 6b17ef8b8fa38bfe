// A file system that holds one read-only file in memory, for the targets that read files
// through the channels. Its streams hand out at most `read_size` bytes per read, so that the
// readers meet short reads and line ends split across them.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"
#include "text/fault.h"

namespace zambro {

class MemoryFileSystem : public FileSystem {
 public:
  // REQUIRES: read_size > 0
  MemoryFileSystem(std::string name, std::string_view contents, std::size_t read_size)
      : name_(std::move(name)), contents_(contents), read_size_(read_size) {}

  FileKind kind(const std::string& path) override {
    return path == name_ ? FileKind::kRegular : FileKind::kMissing;
  }
  std::optional<FileIdentity> identity(const std::string& path) override {
    if (path != name_) return std::nullopt;
    return kIdentity;
  }
  std::vector<std::string> list_directory(const std::string&) override { return {name_}; }
  std::string native_name(std::string_view cp437_bytes) override {
    return std::string(cp437_bytes);
  }

  std::unique_ptr<InputStream> open_for_reading(const std::string& path) override {
    if (path != name_) throw Fault(fault_text::kFileNotFound, {fault_segment::kFiles, 0});
    return std::make_unique<Stream>(contents_, read_size_);
  }
  std::unique_ptr<OutputStream> open_for_writing(const std::string&) override {
    throw Fault(fault_text::kPermissionDenied, {fault_segment::kFiles, 0});
  }

 private:
  static constexpr FileIdentity kIdentity{1, 1};

  class Stream : public InputStream {
   public:
    Stream(std::string_view rest, std::size_t read_size) : rest_(rest), read_size_(read_size) {}
    std::size_t read(char* buffer, std::size_t size) override {
      const std::size_t count = std::min({size, read_size_, rest_.size()});
      if (count != 0) std::memcpy(buffer, rest_.data(), count);
      rest_.remove_prefix(count);
      return count;
    }
    FileIdentity identity() const override { return kIdentity; }
    void close() override {}

   private:
    std::string_view rest_;
    std::size_t read_size_;
  };

  std::string name_;
  std::string_view contents_;
  std::size_t read_size_;
};

}  // namespace zambro
