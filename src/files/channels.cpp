/*
 * Keeps a table of numbered channels, each slot holding a reader or a writer for one open file. An
 * open fills a free slot; reads and writes find it again through the open and mode checks, and
 * then run inside a wrapper that adds the slot's path and member to a fault and frees the slot if
 * the stream closed under it. Closing empties the slot before it closes the stream, so the number
 * can be used again even when the close fails. All channels share one file system, held by
 * reference, which must outlive the table.
 */
#include "files/channels.h"

#include <cstddef>
#include <exception>
#include <string>
#include <utility>

#include "files/fault_sites.h"
#include "files/path_mapping.h"
#include "text/fault.h"

namespace zambro {
namespace {

// A fault of the channel table itself; the registry's words explain it unless `words` say more.
[[noreturn]] void fail(std::string_view message, FaultLocation site, std::string_view words = {}) {
  Fault fault(message, site);
  if (!words.empty()) fault.explain(words);
  throw fault;
}

bool in_range(int channel) {
  return channel >= Channels::kFirst && channel <= Channels::kLast;
}

// The channel's place in the slot table.
// REQUIRES: in_range(channel)
std::size_t slot_index(int channel) {
  // The channel number is the index itself, so channel 2 is slots_[2]. A negative number would
  // wrap to a huge index, hence the range test before every call.
  return static_cast<std::size_t>(channel);
}

// Runs an operation on a file, or on the member of it being read; a fault it raises concerns
// that file.
template <typename Operation>
auto concerning(std::string_view file, std::string_view member, Operation operation)
    -> decltype(operation()) {
  // Caught by reference and rethrown with a bare throw, so the same fault travels on with the file
  // added. Exceptions of other types pass through unchanged.
  try {
    return operation();
  } catch (Fault& fault) {
    fault.concern(file, member);
    throw;
  }
}

template <typename Operation>
auto concerning(std::string_view file, Operation operation) -> decltype(operation()) {
  return concerning(file, {}, operation);
}

}  // namespace

Channels::Channels(FileSystem& fs) : fs_(fs) {}

// Runs an operation on an open channel. The order on a fault matters: concerning() reads the
// slot's path and member first, and only then may free_if_broken() clear them.
template <typename Operation>
auto Channels::freeing_on_fault(int channel, Operation operation) -> decltype(operation()) {
  try {
    const Slot& slot = slots_[slot_index(channel)];
    return concerning(slot.path, slot.member, operation);
  } catch (...) {
    free_if_broken(channel);
    throw;
  }
}

template <typename Operation>
auto Channels::reading(int channel, Operation operation) -> decltype(operation()) {
  const long line = slots_[slot_index(channel)].lines_read + 1;
  try {
    return freeing_on_fault(channel, operation);
  } catch (Fault& fault) {
    fault.at_line(line);
    throw;
  }
}

// A fault from a close is lost here, so a caller that must know whether the last output was
// written calls close() or close_all() first.
Channels::~Channels() {
  for (int channel = kFirst; channel <= kLast; ++channel) {
    try {
      close(channel);
    } catch (...) {
      // Nothing can report a fault from here; the file is closed all the same.
    }
  }
}

// The path is worked out before the channel is checked, so a bad name is reported ahead of a bad
// number. A fault up to there names the file as given, a later one by its native path.
std::string Channels::open_for_reading(const PathName& name, int channel, InputOpener opener) {
  std::string path = concerning(name.bytes(), [&] { return native_path_for_opening(fs_, name); });
  concerning(path, [&] {
    Slot& slot = free_slot(channel, files_fault_site::kChannelOpenForReading);
    // The slot is filled only after the opener returns, so a failed open leaves the channel free.
    OpenedInput input = opener(fs_, path);
    slot.reader = std::make_unique<LineReader>(std::move(input.stream), reading_look_);
    slot.path = path;
    slot.member = std::move(input.member);
    // free_if_broken() leaves the old count behind, so each open for reading starts it again.
    slot.lines_read = 0;
  });
  return path;
}

// The view points into the slot and is good only until the channel is closed or freed. It is empty
// for a number out of range.
std::string_view Channels::member(int channel) const {
  if (!in_range(channel)) return {};
  return slots_[slot_index(channel)].member;
}

std::string Channels::open_for_writing(const PathName& name, int channel,
                                       std::span<const KeptFile> kept) {
  std::string path = concerning(name.bytes(), [&] { return native_path_for_opening(fs_, name); });
  concerning(path, [&] {
    Slot& slot = free_slot(channel, files_fault_site::kChannelOpenForWriting);
    check_not_open_elsewhere(path);
    check_links_to_write_through(fs_, name.shown(), path);
    check_not_kept(fs_, name.shown(), path, kept);
    std::unique_ptr<OutputStream> stream = fs_.open_for_writing(path);
    // Refused before the first write-out, so the file is left as it was. The links are judged
    // once more, for a link planted while the file was being opened. The lock comes last, so
    // that a file refused is never locked, and before the cut, so that a run that finds it
    // locked leaves it whole to the run that holds it.
    check_links_to_write_through(fs_, name.shown(), path);
    check_opened_for_writing(fs_, name.shown(), *stream, kept);
    lock_for_writing(name.shown(), *stream);
    slot.writer = std::make_unique<LineWriter>(std::move(stream));
    slot.path = path;
  });
  return path;
}

void Channels::close(int channel) {
  if (!in_range(channel)) return;
  Slot& slot = slots_[slot_index(channel)];
  // Taken out of the table first, so the channel is free whatever the close meets.
  std::unique_ptr<LineReader> reader = std::move(slot.reader);
  std::unique_ptr<LineWriter> writer = std::move(slot.writer);
  const std::string path = std::move(slot.path);
  const std::string member = std::move(slot.member);
  // A moved-from string may hold anything, and member() must give an empty view for a closed
  // channel.
  slot.path.clear();
  slot.member.clear();
  slot.lines_read = 0;
  concerning(path, member, [&] {
    if (reader && reader->is_open()) reader->close();
    if (writer && writer->is_open()) writer->close();
  });
}

// Every channel is closed even when one fails. The fault of the lowest failing channel is thrown
// at the end, and later ones are dropped.
void Channels::close_all() {
  std::exception_ptr first_fault;
  for (int channel = kFirst; channel <= kLast; ++channel) {
    try {
      close(channel);
    } catch (...) {
      if (!first_fault) first_fault = std::current_exception();
    }
  }
  if (first_fault) std::rethrow_exception(first_fault);
}

std::string Channels::read_line(int channel) {
  LineReader& line_reader =
      reader(channel, fault_text::kInputPastEnd, files_fault_site::kChannelReadLine);
  std::string line = reading(channel, [&] { return line_reader.read_line(); });
  // Counted only after the read succeeds, so a failed read does not move the line number on.
  ++slots_[slot_index(channel)].lines_read;
  return line;
}

void Channels::read_line(int channel, std::string& line) {
  LineReader& line_reader =
      reader(channel, fault_text::kInputPastEnd, files_fault_site::kChannelReadLine);
  reading(channel, [&] { line_reader.read_line(line); });
  ++slots_[slot_index(channel)].lines_read;
}

// Looking for the end can itself meet a fault, which is put on the line that would be read next.
// The count stays as it is.
bool Channels::end_of_file(int channel) {
  LineReader& line_reader =
      reader(channel, fault_text::kBadFileMode, files_fault_site::kChannelEndOfFileTest);
  return reading(channel, [&] { return line_reader.at_end(); });
}

void Channels::write_item(int channel, std::string_view text) {
  LineWriter& line_writer = writer(channel, files_fault_site::kChannelWrite);
  freeing_on_fault(channel, [&] { line_writer.write_item(text); });
}

void Channels::end_line(int channel) {
  LineWriter& line_writer = writer(channel, files_fault_site::kChannelWrite);
  freeing_on_fault(channel, [&] { line_writer.end_line(); });
}

void Channels::tab_to_column(int channel, int n) {
  LineWriter& line_writer = writer(channel, files_fault_site::kChannelWrite);
  freeing_on_fault(channel, [&] { line_writer.tab_to_column(n); });
}

void Channels::write_laid_out(int channel, std::span<const std::string_view> pieces,
                              std::uint8_t column) {
  LineWriter& line_writer = writer(channel, files_fault_site::kChannelWrite);
  freeing_on_fault(channel, [&] { line_writer.write_laid_out(pieces, column); });
}

Channels::Slot& Channels::free_slot(int channel, FaultLocation site) {
  if (!in_range(channel)) fail(fault_text::kBadFileNameOrNumber, site);
  Slot& slot = slots_[slot_index(channel)];
  if (slot.is_open()) fail(fault_text::kFileAlreadyOpen, site);
  return slot;
}

// Compares file identities rather than paths, so a second name for an open file is caught too,
// whether that file is being read or written. Without an identity for the path there is nothing to
// compare.
void Channels::check_not_open_elsewhere(const std::string& native_path) const {
  const std::optional<FileIdentity> wanted = fs_.identity(native_path);
  if (!wanted) return;
  for (const Slot& slot : slots_) {
    if ((slot.reader && slot.reader->identity() == *wanted) ||
        (slot.writer && slot.writer->identity() == *wanted)) {
      fail(fault_text::kFileAlreadyOpen, files_fault_site::kChannelOpenForWriting,
           "the file is open already, under this or another name");
    }
  }
}

// The caller chooses the message for a channel open for writing: reading a line there is input
// past the end, testing for the end is a bad file mode. A channel not open at all fails earlier,
// in open_slot().
LineReader& Channels::reader(int channel, std::string_view wrong_mode_message, FaultLocation site) {
  const Slot& slot = open_slot(channel, site);
  if (!slot.reader) fail(wrong_mode_message, site);
  return *slot.reader;
}

LineWriter& Channels::writer(int channel, FaultLocation site) {
  const Slot& slot = open_slot(channel, site);
  if (!slot.writer) fail(fault_text::kBadFileMode, site);
  return *slot.writer;
}

const Channels::Slot& Channels::open_slot(int channel, FaultLocation site) const {
  if (!in_range(channel) || !slots_[slot_index(channel)].is_open()) {
    fail(fault_text::kBadFileNameOrNumber, site);
  }
  return slots_[slot_index(channel)];
}

// A fault that leaves the stream open keeps the channel, so the caller can go on using it or close
// it.
void Channels::free_if_broken(int channel) {
  Slot& slot = slots_[slot_index(channel)];
  if (slot.reader && !slot.reader->is_open()) slot.reader.reset();
  if (slot.writer && !slot.writer->is_open()) slot.writer.reset();
  if (!slot.is_open()) {
    slot.path.clear();
    slot.member.clear();
  }
}

}  // namespace zambro
