// The file system as the text files and the existence probe see it: a few queries on native
// paths and byte streams opened on them. The host implements it; tests may stand in a fake.
//
// Native paths are the host's own bytes (UTF-8 on POSIX hosts and on Windows). The queries never
// throw and never block: whatever cannot be found or read answers as missing or empty. Opening,
// reading, writing and closing throw zambro::Fault with the message the operator sees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zambro {

// What a name leads to, following symbolic links. A pipe (a named one, or an anonymous one such
// as /dev/stdin or the /dev/fd/63 of a shell's process substitution) reads once, in order; a
// device or a socket is kOther.
enum class FileKind { kMissing, kRegular, kDirectory, kPipe, kOther };

// Two names lead to the same file exactly when their identities are equal.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// One of the program's standard streams, which no file it writes may be: standard output and
// standard error, whose bytes the written ones would mix with, and standard input, which the run
// reads (the paths, as a script types them).
struct StandardStream {
  std::string_view name;  // as a refusal names it: "standard output"
  FileIdentity identity;
  bool is_input = false;
};

class InputStream {
 public:
  virtual ~InputStream() = default;
  // Reads up to `size` bytes; returns how many, 0 only at the end of the file.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
  // The file's length in bytes when it can be read from any place (a regular file), so that a
  // reader may start at its end, where a ZIP archive keeps its directory; nullopt for a stream
  // that reads only in order (a pipe, a device, a member of an archive) and when the host cannot
  // tell. Asked anew each time: a file that grows or shrinks meanwhile answers its new length.
  // A stream that says nothing else reads only in order.
  virtual std::optional<std::uint64_t> size() { return std::nullopt; }
  // Makes the next read start `offset` bytes into the file; at or past its end a read returns 0.
  // REQUIRES: size() has a value
  virtual void seek(std::uint64_t /*offset*/) {
    throw std::logic_error("a stream that reads only in order was asked to seek");
  }
  virtual FileIdentity identity() const = 0;
  // Releases the file; further calls are not allowed. The destructor closes silently.
  virtual void close() = 0;
};

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Writes `size` bytes; returns how many went out, fewer only when the medium took no more.
  virtual std::size_t write(const char* bytes, std::size_t size) = 0;
  // Cuts a file to its first `size` bytes, the next write going on from there; a device is left
  // as it is.
  // REQUIRES: size <= position()
  virtual void truncate_to(std::uint64_t size) = 0;
  // Where the next write lands: the bytes written since the open or the last cut, counting a
  // write that faulted part way with what it put out before the fault.
  virtual std::uint64_t position() const = 0;
  // Whether the stream leads to a terminal, where written bytes would act as its commands.
  virtual bool is_terminal() const = 0;
  virtual FileIdentity identity() const = 0;
  // Locks a regular file against every other stream that asks for its lock, in this process or
  // another, so that one run at a time writes it; the lock goes when the stream closes. False
  // when another stream holds it. A pipe or a device is not locked, nor is a file where the
  // file system has no locks: those are written as before, and the answer is true.
  virtual bool try_lock() = 0;
  // Releases the file; further calls are not allowed. The destructor closes silently.
  virtual void close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual FileKind kind(const std::string& native_path) = 0;
  virtual std::optional<FileIdentity> identity(const std::string& native_path) = 0;
  // The entry names of a directory without "." and "..", in no particular order; empty when
  // the directory cannot be read.
  virtual std::vector<std::string> list_directory(const std::string& native_path) = 0;
  // Whether opening the name would follow a symbolic link that the host's protected-links rule
  // refuses: a link in a sticky, world-writable directory whose owner is neither the user who
  // runs this program nor the directory's owner. Such a link may have been planted by another
  // user to turn a write here into a write over a file of their choosing. Checked here, not left
  // to the host, so that it holds where the host's own rule is turned off.
  virtual bool follows_foreign_link(const std::string& native_path) = 0;
  // A component of a typed name (code page 437 bytes) in native bytes.
  virtual std::string native_name(std::string_view cp437_bytes) = 0;
  // The home directory, as a native path, of the user whose login name is `user_name` (native
  // bytes), or of the user who runs this program when it is empty; nullopt when there is no such
  // user or no home directory is known for them.
  virtual std::optional<std::string> home_directory(const std::string& user_name) = 0;
  // Whether a name may start with a drive letter and a colon ("C:"), which the host itself reads.
  virtual bool has_drive_letters() const { return false; }
  // The current directory as an absolute native path without symbolic links, so that a note can
  // name a file relative to it; "" when the host cannot tell.
  virtual std::string current_directory() = 0;
  // The program's standard streams that a write must not reach: standard input, output and
  // error, each unless it is closed or the null device (where nothing mixes and nothing is
  // lost). Facts of the host, asked here so that the core never looks at the descriptors
  // itself.
  virtual std::vector<StandardStream> standard_streams() = 0;

  // Opens an existing file. Never waits for a device or a pipe to become ready.
  virtual std::unique_ptr<InputStream> open_for_reading(const std::string& native_path) = 0;
  // Opens or creates a file without cutting it: the caller truncates when it first writes.
  virtual std::unique_ptr<OutputStream> open_for_writing(const std::string& native_path) = 0;
};

}  // namespace zambro
