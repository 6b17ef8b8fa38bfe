/*
 * Keeps a tree of nodes in one vector and answers file system calls from it. A path goes through
 * walk and walk_from to a node's index, and opened turns that index into a stream after raising
 * whatever refusal applies. Streams hold the index and look the node up again on each call, so
 * contents, faults, counters and the lock belong to the node and are shared by its names and its
 * open streams. Nodes are only ever added, so an index stays good for the life of the file system,
 * while a reference to a node may not outlive the next add_node. Mistakes in a test's setup throw
 * std::logic_error; the refusals of a host throw Fault.
 */
#include "testing/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "host/fault_sites.h"
#include "text/fault.h"

namespace zambro {
namespace {

// The host's own fault sites, so a location reads as if the disk had raised it.
using host_fault_site::kClose;
using host_fault_site::kOpenForReading;
using host_fault_site::kOpenForWriting;
using host_fault_site::kRead;
using host_fault_site::kSeek;
using host_fault_site::kTruncate;
using host_fault_site::kWrite;

// An arbitrary device number that no identity of a real disk in the same test is likely to share.
constexpr std::uint64_t kDevice = 0x6D656D;
// As on Linux: a chain of links longer than this leads nowhere.
constexpr int kMaxLinks = 40;

}  // namespace

// A file's bytes, or a pipe's, which it hands out once.
bool MemoryFileSystem::holds_bytes(NodeType type) {
  // A link keeps its target in the same field, so the type has to decide and not whether bytes is
  // empty.
  return type == NodeType::kFile || type == NodeType::kPipe;
}

namespace {

// As a host whose system gives no reason: the site's own words explain the fault.
[[noreturn]] void fail(std::string_view message, FaultLocation site) {
  throw Fault(message, site).explain(plain_words_in(host_fault_site::kPlainWords, site));
}

// Empty components are dropped, so "a//b/" gives "a" and "b", and "/" gives none. The views point
// into `path`, which must outlive them.
std::vector<std::string_view> components_of(std::string_view path) {
  std::vector<std::string_view> components;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view component = path.substr(0, slash);
    if (!component.empty()) components.push_back(component);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return components;
}

}  // namespace

// What a stream of either direction keeps: the node it is open on, its position there, and its
// share of the file system's count of open streams.
class MemoryFileSystem::OpenNode {
 protected:
  // Counting starts here, after opened has let the path through, so a refused open is never
  // counted.
  OpenNode(MemoryFileSystem& fs, std::size_t node) : fs_(fs), node_(node) { ++fs_.open_streams_; }
  ~OpenNode() {
    if (open_) --fs_.open_streams_;
  }
  // A copy would count the same stream down twice.
  OpenNode(const OpenNode&) = delete;
  OpenNode& operator=(const OpenNode&) = delete;

  // One more than the index, so the root is 1 and no node has the number 0. identity and
  // standard_streams build theirs the same way; the three must agree for a stream to be recognised
  // by its path.
  FileIdentity node_identity() const { return {kDevice, node_ + 1}; }
  // Released even when the close then fails, as a real file is.
  void close_node() {
    // Cleared before the fault can leave this method, so that the destructor does not count the
    // stream down a second time.
    open_ = false;
    --fs_.open_streams_;
    const Node& node = fs_.nodes_[node_];
    if (node.close_fault) fail(*node.close_fault, kClose);
  }

  MemoryFileSystem& fs_;
  // An index and not a reference, because opening another file for writing may add a node and move
  // the vector's contents.
  std::size_t node_;
  std::size_t position_ = 0;

 private:
  bool open_ = true;
};

// Reading never changes the node's bytes, only its count of bytes read. The position is the
// stream's own, so two streams on one file do not disturb each other.
class MemoryFileSystem::Input final : public InputStream, private OpenNode {
 public:
  Input(MemoryFileSystem& fs, std::size_t node) : OpenNode(fs, node) {}

  // Returns 0 at the end. A call may hand out fewer bytes than asked for, so callers must read on
  // until 0.
  std::size_t read(char* buffer, std::size_t size) override {
    Node& node = fs_.nodes_[node_];
    // Tested before the end of the bytes, so a fault placed exactly at the file's size is raised
    // instead of a normal end, and a device, which has no bytes, can fail too.
    if (node.read_fault && position_ >= node.read_fault_after && position_ < node.read_fault_end) {
      fail(*node.read_fault, kRead);
    }
    if (!holds_bytes(node.type) || position_ >= node.bytes.size()) return 0;
    std::size_t count = std::min({size, fs_.read_size_, node.bytes.size() - position_});
    // Stops short of the bad place: with the fault at 4 and the position at 2, a request for 8
    // bytes gets 2, and the next read starts at 4 and fails.
    if (node.read_fault && position_ < node.read_fault_after) {
      count = std::min(count, node.read_fault_after - position_);
    }
    std::copy_n(node.bytes.data() + position_, count, buffer);
    position_ += count;
    node.read += count;
    return count;
  }
  std::optional<std::uint64_t> size() override {
    const Node& node = fs_.nodes_[node_];
    if (node.type != NodeType::kFile) return std::nullopt;
    return node.bytes.size();
  }
  void seek(std::uint64_t offset) override {
    const Node& node = fs_.nodes_[node_];
    // Pipes and devices get the base class's answer, which the tests expect to be a
    // std::logic_error.
    if (node.type != NodeType::kFile) InputStream::seek(offset);
    if (node.seek_fault) fail(*node.seek_fault, kSeek);
    // Past the end reads hand out nothing, however far past it the place is.
    position_ = static_cast<std::size_t>(
        std::min<std::uint64_t>(offset, std::numeric_limits<std::size_t>::max()));
  }
  FileIdentity identity() const override { return node_identity(); }
  void close() override { close_node(); }
};

// Opening keeps the old contents; they go only as writes cover them or truncate_to cuts them. A
// stream destroyed without close still gives up its lock and its place in the count, but raises no
// close fault.
class MemoryFileSystem::Output final : public OutputStream, private OpenNode {
 public:
  Output(MemoryFileSystem& fs, std::size_t node) : OpenNode(fs, node) {}
  ~Output() override { release_lock(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Returns how many bytes were taken, which is less than `size` only when a capacity is set. With
  // a capacity of 10 and the position at 7, 6 bytes offered give 3, and the next write gives 0.
  std::size_t write(const char* bytes, std::size_t size) override {
    Node& node = fs_.nodes_[node_];
    if (node.write_fault) fail(*node.write_fault, kWrite);
    std::size_t count = size;
    if (node.capacity)
      count = position_ < *node.capacity ? std::min(size, *node.capacity - position_) : 0;
    // Counted before the type is looked at, so bytes sent to a device or discarded count as well.
    node.written += count;
    if (node.type == NodeType::kFile && !node.discards) {
      // Only ever grows, so writing "CON" at the start of "contents" leaves "CONtents". If
      // truncate_to has put the position past the end, the gap is filled with zero bytes.
      if (node.bytes.size() < position_ + count) node.bytes.resize(position_ + count);
      std::memcpy(node.bytes.data() + position_, bytes, count);
    }
    position_ += count;
    return count;
  }
  // Shares the write fault but raises it with the truncation's own location. The stream then
  // stands at `size`; a file shorter than that is not lengthened until the next write.
  void truncate_to(std::uint64_t size) override {
    Node& node = fs_.nodes_[node_];
    if (node.write_fault) fail(*node.write_fault, kTruncate);
    const auto length = static_cast<std::size_t>(size);
    if (node.type == NodeType::kFile && node.bytes.size() > length) node.bytes.resize(length);
    position_ = length;
  }
  std::uint64_t position() const override { return position_; }
  bool is_terminal() const override { return fs_.nodes_[node_].terminal; }
  FileIdentity identity() const override { return node_identity(); }
  bool try_lock() override {
    Node& node = fs_.nodes_[node_];
    // Nothing but a file can be locked, so other types always succeed, as does asking again on the
    // stream that already holds the lock.
    if (node.type != NodeType::kFile || holds_lock_) return true;
    if (node.locked) return false;
    // The node's flag turns other streams away, under whatever name they opened the file; the
    // stream's own flag records who has to clear it.
    node.locked = holds_lock_ = true;
    return true;
  }
  void close() override {
    // Comes first because close_node may throw, and the lock must be free even when the close
    // fails.
    release_lock();
    close_node();
  }

 private:
  void release_lock() {
    // Without the test, a stream that was refused the lock would clear the flag of the one that
    // holds it. It also makes the second call, from the destructor after a close, do nothing.
    if (holds_lock_) fs_.nodes_[node_].locked = holds_lock_ = false;
  }

  bool holds_lock_ = false;
};

MemoryFileSystem::MemoryFileSystem() {
  // The root must be the first node: walks start from index 0, and absolute paths go back to it.
  add_node(NodeType::kDirectory);
}

MemoryFileSystem::~MemoryFileSystem() = default;

// Follows links, so giving new contents to a link's name changes the file it leads to. A dangling
// link is refused: the walk finds nothing, and add_entry then sees that the name is taken.
void MemoryFileSystem::add_file(std::string_view path, std::string_view contents) {
  const Walk found = walk(path, true);
  const std::size_t node =
      found.outcome == Walk::kFound ? found.node : add_entry(path, NodeType::kFile);
  if (nodes_[node].type != NodeType::kFile)
    throw std::logic_error("not a file: " + std::string(path));
  // Only the bytes are replaced. Faults, counters, capacity and owner stay with the node, and open
  // streams see the new contents.
  nodes_[node].bytes = std::string(contents);
}

void MemoryFileSystem::add_directory(std::string_view path) {
  const Walk found = walk(path, true);
  // Adding a directory twice is harmless; a file of that name falls through to add_entry, which
  // throws.
  if (found.outcome == Walk::kFound && nodes_[found.node].type == NodeType::kDirectory) return;
  add_entry(path, NodeType::kDirectory);
}

void MemoryFileSystem::add_device(std::string_view path) {
  add_entry(path, NodeType::kDevice);
}

void MemoryFileSystem::add_terminal(std::string_view path) {
  nodes_[add_entry(path, NodeType::kDevice)].terminal = true;
}

void MemoryFileSystem::add_pipe(std::string_view path, std::string_view contents) {
  nodes_[add_entry(path, NodeType::kPipe)].bytes = std::string(contents);
}

void MemoryFileSystem::set_owner(std::string_view path, std::uint32_t owner) {
  // The last link is not followed, so that a link can have an owner different from its target's;
  // links earlier in the path are followed.
  const Walk found = walk(path, false);
  if (found.outcome != Walk::kFound) throw std::logic_error("no such entry: " + std::string(path));
  nodes_[found.node].owner = owner;
}

void MemoryFileSystem::share(std::string_view directory) {
  Node& node = existing(directory);
  if (node.type != NodeType::kDirectory)
    throw std::logic_error("not a directory: " + std::string(directory));
  node.shared = true;
}

void MemoryFileSystem::add_hard_link(std::string_view existing_path, std::string_view path) {
  // Follows links, so the new name is a second entry for the final target and not for the link.
  // The index stays valid while make_parents adds directories.
  const Walk target = walk(existing_path, true);
  if (target.outcome != Walk::kFound)
    throw std::logic_error("no file: " + std::string(existing_path));
  std::string last;
  const std::size_t directory = make_parents(path, last);
  nodes_[directory].entries.emplace_back(last, target.node);
}

void MemoryFileSystem::add_symlink(std::string_view target, std::string_view path) {
  // The target is stored as given and not looked up, so it may name something that is added later.
  nodes_[add_entry(path, NodeType::kLink)].bytes = std::string(target);
}

void MemoryFileSystem::make_standard_stream(std::string_view name, std::string_view path) {
  const Walk found = walk(path, true);
  if (found.outcome != Walk::kFound) throw std::logic_error("no such file: " + std::string(path));
  // Remembers the node and not the path, so the path must lead somewhere by now.
  standard_streams_.emplace_back(name, found.node);
}

void MemoryFileSystem::translate(char cp437, std::string_view native) {
  // The cast gives bytes from 0x80 up the same key as in native_name, whether char is signed or
  // not.
  translations_[static_cast<unsigned char>(cp437)] = std::string(native);
}

void MemoryFileSystem::fail_open(std::string_view path, std::string_view message) {
  // existing follows links, so the fault lands on the file itself and shows under each of its
  // names. Streams already open are past this one, but they do meet read, write, seek and close
  // faults set later.
  existing(path).open_fault = std::string(message);
}

void MemoryFileSystem::fail_read(std::string_view path, std::string_view message,
                                 std::size_t after_bytes) {
  Node& node = existing(path);
  node.read_fault = std::string(message);
  node.read_fault_after = after_bytes;
  // Undoes the narrower stretch an earlier fail_read_of may have left.
  node.read_fault_end = SIZE_MAX;
}

void MemoryFileSystem::fail_read_of(std::string_view path, std::string_view message,
                                    std::size_t after_bytes, std::size_t bytes) {
  fail_read(path, message, after_bytes);
  // Must follow fail_read, which resets the end. With 4 bytes before and a stretch of 2, positions
  // 4 and 5 fail and 6 reads again.
  existing(path).read_fault_end = after_bytes + bytes;
}

void MemoryFileSystem::fail_seek(std::string_view path, std::string_view message) {
  existing(path).seek_fault = std::string(message);
}

void MemoryFileSystem::fail_write(std::string_view path, std::string_view message) {
  existing(path).write_fault = std::string(message);
}

void MemoryFileSystem::fail_close(std::string_view path, std::string_view message) {
  existing(path).close_fault = std::string(message);
}

void MemoryFileSystem::set_capacity(std::string_view path, std::size_t bytes) {
  existing(path).capacity = bytes;
}

void MemoryFileSystem::discard_writes(std::string_view path) {
  // The stream's position still moves on, so a capacity limits discarded writes as well.
  existing(path).discards = true;
}

std::optional<std::string> MemoryFileSystem::contents(std::string_view path) const {
  const Walk found = walk(path, true);
  if (found.outcome != Walk::kFound || nodes_[found.node].type != NodeType::kFile) {
    return std::nullopt;
  }
  return nodes_[found.node].bytes;
}

std::uint64_t MemoryFileSystem::bytes_written(std::string_view path) const {
  return existing(path).written;
}

std::uint64_t MemoryFileSystem::bytes_read(std::string_view path) const {
  return existing(path).read;
}

FileKind MemoryFileSystem::kind(const std::string& native_path) {
  const Walk found = walk(native_path, true);
  if (found.outcome != Walk::kFound) return FileKind::kMissing;
  switch (nodes_[found.node].type) {
    case NodeType::kFile:
      return FileKind::kRegular;
    case NodeType::kDirectory:
      return FileKind::kDirectory;
    case NodeType::kDevice:
      return FileKind::kOther;
    case NodeType::kPipe:
      return FileKind::kPipe;
    // The walk follows a last link, so a node that was found is never a link; the case only
    // completes the switch.
    case NodeType::kLink:
      break;
  }
  return FileKind::kMissing;
}

std::optional<FileIdentity> MemoryFileSystem::identity(const std::string& native_path) {
  const Walk found = walk(native_path, true);
  if (found.outcome != Walk::kFound) return std::nullopt;
  return FileIdentity{kDevice, found.node + 1};
}

std::vector<std::string> MemoryFileSystem::list_directory(const std::string& native_path) {
  std::vector<std::string> names;
  const Walk found = walk(native_path, true);
  if (found.outcome != Walk::kFound || nodes_[found.node].type != NodeType::kDirectory) {
    return names;
  }
  // Entries are given by their own names and links among them are not followed, though
  // `native_path` itself may lead here through one.
  for (const auto& [name, node] : nodes_[found.node].entries) names.push_back(name);
  return names;
}

bool MemoryFileSystem::follows_foreign_link(const std::string& native_path) {
  // The walk passes the mark on when it fails too, so a refused link is reported even if its
  // target is missing.
  return walk(native_path, true).foreign_link;
}

std::string MemoryFileSystem::current_directory() {
  return "/";
}

std::vector<StandardStream> MemoryFileSystem::standard_streams() {
  std::vector<StandardStream> outputs;
  for (const auto& [name, node] : standard_streams_) {
    outputs.push_back({name, FileIdentity{kDevice, node + 1}, name == "standard input"});
  }
  return outputs;
}

std::string MemoryFileSystem::native_name(std::string_view cp437_bytes) {
  std::string native;
  for (const char byte : cp437_bytes) {
    const auto translation = translations_.find(static_cast<unsigned char>(byte));
    if (translation == translations_.end()) {
      native += byte;
    } else {
      native += translation->second;
    }
  }
  return native;
}

void MemoryFileSystem::set_home(std::string_view user_name, std::string_view directory) {
  homes_.insert_or_assign(std::string(user_name), std::string(directory));
}

std::optional<std::string> MemoryFileSystem::home_directory(const std::string& user_name) {
  const auto home = homes_.find(user_name);
  if (home == homes_.end()) return std::nullopt;
  return home->second;
}

std::unique_ptr<InputStream> MemoryFileSystem::open_for_reading(const std::string& native_path) {
  // opened runs first and throws on a refusal, so no stream exists for a path that could not be
  // opened.
  return std::make_unique<Input>(*this, opened(native_path, false));
}

std::unique_ptr<OutputStream> MemoryFileSystem::open_for_writing(const std::string& native_path) {
  return std::make_unique<Output>(*this, opened(native_path, true));
}

// Order matters: path errors come first, then creation, then the type, then the fault set by the
// test, and the pipe is marked last. An open refused by a set fault therefore does not use up a
// pipe.
std::size_t MemoryFileSystem::opened(const std::string& native_path, bool for_writing) {
  const FaultLocation site = for_writing ? kOpenForWriting : kOpenForReading;
  const Walk found = walk(native_path, true);
  if (found.outcome == Walk::kMissingDirectory) fail(fault_text::kPathNotFound, site);
  std::size_t node = found.node;
  if (found.outcome == Walk::kMissingEntry) {
    if (!for_writing) fail(fault_text::kFileNotFound, site);
    node = add_node(NodeType::kFile);
    // The walk leaves the directory lacking the name at the back. For a dangling link that is the
    // target's directory, so "dir/dangling.lnk" leading to "gone" creates "dir/gone" and the link
    // stays a link.
    nodes_[found.directories.back()].entries.emplace_back(found.last, node);
  }
  if (nodes_[node].type == NodeType::kDirectory) fail(fault_text::kPathFileAccessError, site);
  if (nodes_[node].open_fault) fail(*nodes_[node].open_fault, site);
  if (nodes_[node].type == NodeType::kPipe) {
    // What a pipe held is gone once read: a second open finds nothing to read.
    if (nodes_[node].drained) {
      throw Fault(fault_text::kDeviceUnavailable, site).explain("the pipe was opened already");
    }
    // Set for either direction and never cleared, so closing the stream does not make the pipe
    // available again.
    nodes_[node].drained = true;
  }
  return node;
}

MemoryFileSystem::Walk MemoryFileSystem::walk(std::string_view path, bool follow_last) const {
  Walk found = walk_from({0}, path, follow_last, kMaxLinks);
  // As on the host, a name with a slash at its end must lead to a directory.
  if (found.outcome == Walk::kFound && path.ends_with('/') &&
      nodes_[found.node].type != NodeType::kDirectory) {
    found.outcome = Walk::kMissingDirectory;
  }
  return found;
}

// `directories` is the chain from the root to where the walk stands, root first, and the last one
// is searched for the next component. A result gives the chain without the node found. Returns
// that leave the outcome unset mean kMissingDirectory, its default.
MemoryFileSystem::Walk MemoryFileSystem::walk_from(std::vector<std::size_t> directories,
                                                   std::string_view path, bool follow_last,
                                                   int links_left) const {
  if (path.starts_with('/')) directories = {0};
  Walk result;
  std::vector<std::string_view> components = components_of(path);
  // An empty path or "/" then yields the starting directory through the same loop as any other
  // path.
  if (components.empty()) components.push_back(".");
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool is_last = i + 1 == components.size();
    const std::string name(components[i]);
    std::optional<std::size_t> node;
    if (name == ".") {
      node = directories.back();
      // Taken off because the end of the loop puts the node back; if this is the last component,
      // the chain must not contain the node found.
      directories.pop_back();
    } else if (name == "..") {
      // The root is its own parent, so "../a" from the root is "a".
      if (directories.size() > 1) directories.pop_back();
      node = directories.back();
      directories.pop_back();
    } else {
      node = entry(directories.back(), name);
    }
    if (!node) {
      // Only a missing last name can be created; anything missing before it is a missing
      // directory.
      result.outcome = is_last ? Walk::kMissingEntry : Walk::kMissingDirectory;
      result.directories = std::move(directories);
      result.last = name;
      return result;
    }
    // Links in the middle are followed even when the caller wants the last one itself.
    if (nodes_[*node].type == NodeType::kLink && (!is_last || follow_last)) {
      if (is_foreign_link(*node, directories.back())) result.foreign_link = true;
      // Ends loops: a link to itself uses up one unit per level. 40 links in a chain still
      // resolve, and a 41st gives a missing directory.
      if (links_left == 0) return result;
      // Starts from the directory that holds the link, so a relative target is relative to the
      // link and not to the root.
      Walk target = walk_from(directories, nodes_[*node].bytes, true, links_left - 1);
      target.foreign_link = target.foreign_link || result.foreign_link;
      if (target.outcome != Walk::kFound) {
        // Handing back the target's own result lets opened create the file a dangling link names.
        if (is_last) return target;
        result.outcome = Walk::kMissingDirectory;
        result.foreign_link = target.foreign_link;
        return result;
      }
      result.foreign_link = target.foreign_link;
      // The chain becomes the target's, so ".." after a link goes to the target's parent: with
      // other/dir.lnk leading to ../dir, "other/dir.lnk/.." is the root and not "other".
      directories = target.directories;
      node = target.node;
    }
    if (is_last) {
      result.outcome = Walk::kFound;
      result.directories = std::move(directories);
      result.last = name;
      result.node = *node;
      return result;
    }
    // A file or device used as a directory counts as a missing directory.
    if (nodes_[*node].type != NodeType::kDirectory) return result;
    directories.push_back(*node);
  }
  return result;
}

// The host's rule for protected links: a link in a shared directory is followed only when it
// belongs to the running user or to the directory's owner.
bool MemoryFileSystem::is_foreign_link(std::size_t link, std::size_t directory) const {
  // The owner asked about is the link's, never its target's, and a directory that is not shared
  // makes no link foreign.
  const Node& holder = nodes_[directory];
  return holder.shared && nodes_[link].owner != kRunningUser && nodes_[link].owner != holder.owner;
}

// Names compare byte for byte, so case counts. Callers must pass a directory; other nodes have no
// entries and find nothing.
std::optional<std::size_t> MemoryFileSystem::entry(std::size_t directory,
                                                   const std::string& name) const {
  for (const auto& [entry_name, node] : nodes_[directory].entries) {
    if (entry_name == name) return node;
  }
  return std::nullopt;
}

// The new node is not in any directory yet; the caller has to add its entry. References to nodes
// taken before this call may no longer hold.
std::size_t MemoryFileSystem::add_node(NodeType type) {
  nodes_.emplace_back().type = type;
  return nodes_.size() - 1;
}

std::size_t MemoryFileSystem::make_parents(std::string_view path, std::string& last) {
  std::vector<std::string_view> components = components_of(path);
  if (components.empty()) throw std::logic_error("no name in path: " + std::string(path));
  last = std::string(components.back());
  components.pop_back();
  std::string walked = path.starts_with('/') ? "/" : "";
  for (const std::string_view component : components) {
    // Grows one component at a time, "a/" and then "a/b/", so each walk can lack at most its last
    // name. The slash at the end makes a file on the way come back as a missing directory, which
    // throws below.
    walked.append(component).append("/");
    const Walk found = walk(walked, true);
    if (found.outcome == Walk::kMissingEntry) {
      const std::size_t directory = add_node(NodeType::kDirectory);
      // Uses the walk's directory and name, so a dangling link on the way gets its target created
      // as a directory.
      nodes_[found.directories.back()].entries.emplace_back(found.last, directory);
    } else if (found.outcome != Walk::kFound || nodes_[found.node].type != NodeType::kDirectory) {
      throw std::logic_error("not a directory on the way: " + walked);
    }
  }
  // A single relative name leaves `walked` empty, and its parent is the current directory, the
  // root.
  const Walk parent = walk(walked.empty() ? "." : walked, true);
  return parent.node;
}

std::size_t MemoryFileSystem::add_entry(std::string_view path, NodeType type) {
  std::string last;
  const std::size_t directory = make_parents(path, last);
  // Looks at the entry and not at where it leads, so a dangling link also takes up its name.
  if (entry(directory, last)) throw std::logic_error("exists already: " + std::string(path));
  const std::size_t node = add_node(type);
  nodes_[directory].entries.emplace_back(last, node);
  return node;
}

// The reference is good only until a node is added; callers use it at once.
MemoryFileSystem::Node& MemoryFileSystem::existing(std::string_view path) {
  const Walk found = walk(path, true);
  if (found.outcome != Walk::kFound) throw std::logic_error("no such file: " + std::string(path));
  return nodes_[found.node];
}

const MemoryFileSystem::Node& MemoryFileSystem::existing(std::string_view path) const {
  const Walk found = walk(path, true);
  if (found.outcome != Walk::kFound) throw std::logic_error("no such file: " + std::string(path));
  return nodes_[found.node];
}

}  // namespace zambro
