// A file system held in memory, for tests, fuzz targets and benchmarks: the files, directories,
// links and devices a test sets up, with none of the disk's slowness or leftovers.
//
// Paths are native paths as the files layer hands them over: "/" separates components, "." and
// ".." work as on the host, and the current directory is the root, so "a" and "/a" name one file.
// Every name is an entry of its directory, kept in the order it was added (so a caller that
// wants byte order must sort). A hard link is a second entry for one file, with one identity; a
// symbolic link names another path, relative to its own directory, and is followed everywhere
// but in listings. A device (add_device) stands in for a socket, /dev/null or a pipe that is
// written to: its kind is kOther, reading it ends at once and writing it takes every byte; a
// terminal (add_terminal) is such a device whose streams say they lead to a terminal. A pipe
// (add_pipe) is of kind kPipe and holds bytes that it hands out once: it opens only once, its
// stream reads only in order, and a second open fails, so that a test can tell every reading
// after the first from a copy.
//
// A file's lock (OutputStream::try_lock) is held by one stream at a time until it closes, as
// between processes on the host; a device is never locked. The program's standard streams are
// none until make_standard_stream names them.
//
// Every node belongs to the running user (kRunningUser) unless set_owner gives it to another.
// follows_foreign_link applies the host's protected-links rule to the links a path follows, with
// a directory given by share() taken as sticky and world-writable; opening never applies it, as
// on a host where the rule is off.
//
// The refusals follow the host's: a missing file in an existing directory is "File not found",
// a missing directory or a file used as one "Path not found", a directory opened as a file
// "Path/File access error". Opening for writing creates a missing file. Each read hands out at
// most read_size() bytes, so that a test can put a buffer boundary after any byte of a file. A
// file's stream can seek, as on a disk; a device's cannot (its size is nullopt).
// A fault set on a file (fail_open, fail_read, ...) is raised by every stream on it, whatever
// name opened it; a capacity cuts writes short, as a full disk does. Every fault raised here is
// explained by its host site's plain words, as on a host whose system gives no reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/file_system.h"

namespace zambro {

class MemoryFileSystem final : public FileSystem {
 public:
  static constexpr std::uint32_t kRunningUser = 1000;

  MemoryFileSystem();
  // REQUIRES: no stream of this file system is still open
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // Setting up. Missing directories on the way are created; an existing file of the name is
  // given the new contents and keeps its identity.
  // REQUIRES: nothing but directories on the way to `path`
  void add_file(std::string_view path, std::string_view contents);
  void add_directory(std::string_view path);
  void add_device(std::string_view path);
  void add_terminal(std::string_view path);
  void add_pipe(std::string_view path, std::string_view contents);
  // REQUIRES: `existing` names a file, `path` does not exist yet
  void add_hard_link(std::string_view existing, std::string_view path);
  // `target` is resolved when the link is used, so it may be missing (a dangling link).
  void add_symlink(std::string_view target, std::string_view path);
  // The entry itself, a link not followed.
  // REQUIRES: `path` names an existing entry
  void set_owner(std::string_view path, std::uint32_t owner);
  // Makes a directory sticky and world-writable, as /tmp is.
  // REQUIRES: `directory` leads to an existing directory
  void share(std::string_view directory);
  // The home directory that home_directory answers for `user_name` ("" for the running user).
  // Without one it answers nullopt, as for a user who does not exist.
  void set_home(std::string_view user_name, std::string_view directory);
  // Makes the file or device that `path` leads to the program's standard stream called `name`
  // ("standard output", or "standard input", which is_input marks) in standard_streams.
  // REQUIRES: `path` leads to an existing file or device
  void make_standard_stream(std::string_view name, std::string_view path);
  // Turns code page 437 byte `cp437` into `native` in native_name; other bytes stay as they are.
  void translate(char cp437, std::string_view native);
  // REQUIRES: bytes > 0
  void set_read_size(std::size_t bytes) { read_size_ = bytes; }
  std::size_t read_size() const { return read_size_; }

  // Faults of the file that `path` leads to. A read fault stands at byte `after_bytes` of the
  // file, as a bad place on a disk: a read from there on fails, and one that would cross it
  // hands out the bytes before it (so reading from the start, the fault comes once `after_bytes`
  // bytes have been handed out). A write, truncation, seek or close fault comes at the first such
  // call.
  // REQUIRES: `path` leads to an existing file or device
  void fail_open(std::string_view path, std::string_view message);
  void fail_read(std::string_view path, std::string_view message, std::size_t after_bytes = 0);
  // Fails only the reads of the `bytes` bytes after the first `after_bytes`, as a bad stretch of
  // a disk does: the file's other bytes, those past it included, read as they are.
  void fail_read_of(std::string_view path, std::string_view message, std::size_t after_bytes,
                    std::size_t bytes);
  void fail_seek(std::string_view path, std::string_view message);
  void fail_write(std::string_view path, std::string_view message);
  void fail_close(std::string_view path, std::string_view message);
  // The file grows to at most `bytes`; a write beyond takes only what fits.
  void set_capacity(std::string_view path, std::size_t bytes);
  // Whatever is written to the file is counted but not kept, so a benchmark stays small.
  void discard_writes(std::string_view path);

  // What the file that `path` leads to holds now, nullopt when it is missing or not a file.
  std::optional<std::string> contents(std::string_view path) const;
  // Bytes written to the file since it was set up, discarded ones included.
  // REQUIRES: `path` leads to an existing file or device
  std::uint64_t bytes_written(std::string_view path) const;
  // Bytes that reads of the file have handed out since it was set up, by every stream on it.
  // REQUIRES: `path` leads to an existing file or device
  std::uint64_t bytes_read(std::string_view path) const;
  // Streams opened and not yet closed or destroyed.
  int open_streams() const { return open_streams_; }

  FileKind kind(const std::string& native_path) override;
  std::optional<FileIdentity> identity(const std::string& native_path) override;
  std::vector<std::string> list_directory(const std::string& native_path) override;
  bool follows_foreign_link(const std::string& native_path) override;
  std::string native_name(std::string_view cp437_bytes) override;
  std::optional<std::string> home_directory(const std::string& user_name) override;
  // The root, where relative names start.
  std::string current_directory() override;
  std::vector<StandardStream> standard_streams() override;
  std::unique_ptr<InputStream> open_for_reading(const std::string& native_path) override;
  std::unique_ptr<OutputStream> open_for_writing(const std::string& native_path) override;

 private:
  class OpenNode;
  class Input;
  class Output;

  enum class NodeType { kFile, kDirectory, kDevice, kPipe, kLink };

  struct Node {
    NodeType type = NodeType::kFile;
    std::string bytes;                                         // a file's contents, a link's target
    std::vector<std::pair<std::string, std::size_t>> entries;  // a directory's
    std::optional<std::string> open_fault;
    std::optional<std::string> read_fault;
    std::size_t read_fault_after = 0;
    std::size_t read_fault_end = SIZE_MAX;  // the first byte past the stretch that fails
    std::optional<std::string> seek_fault;
    std::optional<std::string> write_fault;
    std::optional<std::string> close_fault;
    std::optional<std::size_t> capacity;
    bool discards = false;
    std::uint64_t written = 0;
    std::uint64_t read = 0;
    std::uint32_t owner = kRunningUser;
    bool shared = false;    // a directory's: sticky and world-writable
    bool terminal = false;  // a device's
    bool locked = false;    // a file's: a stream holds its lock
    bool drained = false;   // a pipe's: opened once already
  };

  // Where a path leads: the directories walked (root first) and, unless the last entry is
  // missing, its node.
  struct Walk {
    enum Outcome { kFound, kMissingEntry, kMissingDirectory } outcome = kMissingDirectory;
    std::vector<std::size_t> directories;
    std::string last;
    std::size_t node = 0;
    bool foreign_link = false;  // a link on the way that the protected-links rule refuses
  };

  static bool holds_bytes(NodeType type);
  Walk walk(std::string_view path, bool follow_last) const;
  Walk walk_from(std::vector<std::size_t> directories, std::string_view path, bool follow_last,
                 int links_left) const;
  bool is_foreign_link(std::size_t link, std::size_t directory) const;
  std::optional<std::size_t> entry(std::size_t directory, const std::string& name) const;
  std::size_t add_node(NodeType type);
  // The directory that holds `path`'s last component, created on the way as needed.
  std::size_t make_parents(std::string_view path, std::string& last);
  std::size_t add_entry(std::string_view path, NodeType type);
  Node& existing(std::string_view path);
  const Node& existing(std::string_view path) const;
  std::size_t opened(const std::string& native_path, bool for_writing);

  std::vector<Node> nodes_;  // nodes_[0] is the root
  std::map<unsigned char, std::string> translations_;
  std::map<std::string, std::string> homes_;                           // by user name
  std::vector<std::pair<std::string, std::size_t>> standard_streams_;  // name and node
  std::size_t read_size_ = std::size_t{64} * 1024;
  int open_streams_ = 0;
};

}  // namespace zambro
