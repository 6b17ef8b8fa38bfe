// A file system for benchmarks: every name exists as a regular file, and whatever is written
// to a file is counted and dropped, so a benchmark of the report measures zambro alone.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace zambro {

class DiscardingFileSystem final : public FileSystem {
 public:
  FileKind kind(const std::string&) override { return FileKind::kRegular; }
  std::optional<FileIdentity> identity(const std::string&) override { return std::nullopt; }
  std::vector<std::string> list_directory(const std::string&) override { return {}; }
  std::string native_name(std::string_view cp437_bytes) override {
    return std::string(cp437_bytes);
  }
  std::unique_ptr<InputStream> open_for_reading(const std::string&) override { return nullptr; }
  std::unique_ptr<OutputStream> open_for_writing(const std::string&) override {
    return std::make_unique<Discard>(written);
  }

  long long written = 0;

 private:
  class Discard final : public OutputStream {
   public:
    explicit Discard(long long& written) : written_(written) {}
    std::size_t write(const char*, std::size_t size) override {
      written_ += static_cast<long long>(size);
      return size;
    }
    void truncate() override {}
    FileIdentity identity() const override { return {}; }
    void close() override {}

   private:
    long long& written_;
  };
};

}  // namespace zambro
