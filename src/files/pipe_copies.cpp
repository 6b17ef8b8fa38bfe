#include "files/pipe_copies.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "files/fault_sites.h"
#include "text/fault.h"

namespace zambro {
namespace {

// A pipe's bytes as the run read them, which read from any place, as a regular file's do.
class CopyStream final : public InputStream {
 public:
  CopyStream(std::shared_ptr<const std::string> bytes, FileIdentity identity)
      : bytes_(std::move(bytes)), identity_(identity) {}

  std::size_t read(char* buffer, std::size_t size) override {
    const std::size_t count = std::min(size, bytes_->size() - position_);
    std::copy_n(bytes_->data() + position_, count, buffer);
    position_ += count;
    return count;
  }
  std::optional<std::uint64_t> size() override { return bytes_->size(); }
  void seek(std::uint64_t offset) override {
    position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_->size()));
  }
  FileIdentity identity() const override { return identity_; }
  void close() override {}

 private:
  std::shared_ptr<const std::string> bytes_;
  FileIdentity identity_;
  std::size_t position_ = 0;  // never past the end: seek stops there
};

// The first capacity of a copy; it doubles as the pipe delivers more.
constexpr std::size_t kFirstCapacity = std::size_t{64} * 1024;

// Reads the pipe to its end, one byte past the limit at most, so that a pipe with more is told
// without holding all it has.
std::string read_whole(InputStream& pipe) {
  std::string bytes(kFirstCapacity, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (filled > PipeCopies::kLimit) break;
      bytes.resize(std::min(bytes.size() * 2, PipeCopies::kLimit + 1));
    }
    const std::size_t got = pipe.read(bytes.data() + filled, bytes.size() - filled);
    if (got == 0) break;
    filled += got;
  }
  if (filled > PipeCopies::kLimit) {
    throw Fault(fault_text::kOutOfMemory, files_fault_site::kPipeCopy)
        .explain("the pipe holds more than 64 MB, the most that zambro keeps of a pipe");
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace

std::unique_ptr<InputStream> PipeCopies::open(FileSystem& host, const std::string& native_path) {
  // Found by the name's identity first, so that a pipe read once is never opened again.
  if (const std::optional<FileIdentity> known = host.identity(native_path)) {
    if (std::shared_ptr<const std::string> bytes = find(*known)) {
      return std::make_unique<CopyStream>(std::move(bytes), *known);
    }
  }
  std::unique_ptr<InputStream> pipe = host.open_for_reading(native_path);
  const FileIdentity identity = pipe->identity();
  auto bytes = std::make_shared<const std::string>(read_whole(*pipe));
  pipe->close();
  copies_.push_back({identity, bytes});
  return std::make_unique<CopyStream>(std::move(bytes), identity);
}

std::shared_ptr<const std::string> PipeCopies::find(FileIdentity identity) const {
  const auto copy = std::ranges::find(copies_, identity, &Copy::identity);
  return copy == copies_.end() ? nullptr : copy->bytes;
}

std::unique_ptr<InputStream> PipeCopyingFileSystem::open_for_reading(
    const std::string& native_path) {
  if (host_.kind(native_path) != FileKind::kPipe) return host_.open_for_reading(native_path);
  return copies_.open(host_, native_path);
}

}  // namespace zambro
