// The line reader against a reference that takes one byte at a time, on random byte streams:
// every line byte, CR and LF in every mix, NUL, Ctrl-Z, other control codes and high bytes,
// lines on both sides of the string limit, read faults at random bytes, and read sizes that
// put buffer boundaries everywhere. Both must give the same lines, the same end-of-file
// answers and the same faults at the same calls.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "files/fault_sites.h"
#include "files/line_reader.h"
#include "testing/memory_file_system.h"
#include "text/byte_string.h"
#include "text/fault.h"

namespace zambro {
namespace {

constexpr char kPath[] = "in.txt";
constexpr char kReadFault[] = "Device I/O error";
// Boundaries after every byte and every few bytes, inside a long line, and one read a buffer.
constexpr std::size_t kReadSizes[] = {1, 2, 3, 4, 5, 6, 7, 4093, LineReader::kBufferSize};

// The line rules written out the plain way: a byte is looked at only when the rules need it,
// so a read fault comes at the same byte as in any reader that reads no further than it must.
class ReferenceReader {
 public:
  explicit ReferenceReader(std::unique_ptr<InputStream> stream) : stream_(std::move(stream)) {}

  bool at_end() { return peek() < 0; }

  std::string read_line() {
    if (peek() < 0) throw Fault(fault_text::kInputPastEnd, files_fault_site::kReadLine);
    std::string line;
    for (;;) {
      const int next = peek();
      if (next < 0) return line;
      pending_.reset();
      if (next == '\r') {
        if (peek() == '\n') pending_.reset();
        return line;
      }
      if (next == '\n') return line;
      if (next == '\0') continue;
      if (line.size() == kMaxStringLength)
        throw Fault(fault_text::kLineTooLong, files_fault_site::kReadLine);
      line.push_back(static_cast<char>(next));
    }
  }

 private:
  int peek() {
    if (ended_) return -1;
    if (!pending_) {
      char byte = 0;
      if (stream_->read(&byte, 1) == 0) {
        ended_ = true;
        return -1;
      }
      pending_ = byte;
    }
    if (*pending_ == '\x1A') {
      ended_ = true;
      return -1;
    }
    return static_cast<unsigned char>(*pending_);
  }

  std::unique_ptr<InputStream> stream_;
  std::optional<char> pending_;
  bool ended_ = false;
};

// What one call gave: a line, an end-of-file answer, or a fault's message.
using Outcome = std::variant<std::string, bool, Fault>;

std::string shown(const Outcome& outcome) {
  if (const auto* line = std::get_if<std::string>(&outcome)) {
    return "line of " + std::to_string(line->size()) + " bytes";
  }
  if (const auto* end = std::get_if<bool>(&outcome)) return *end ? "at end" : "not at end";
  return "fault " + std::string(std::get<Fault>(outcome).message());
}

bool same(const Outcome& a, const Outcome& b) {
  if (a.index() != b.index()) return false;
  if (const auto* line = std::get_if<std::string>(&a)) return *line == std::get<std::string>(b);
  if (const auto* end = std::get_if<bool>(&a)) return *end == std::get<bool>(b);
  const Fault& fault = std::get<Fault>(a);
  const Fault& other = std::get<Fault>(b);
  return fault.message() == other.message() && fault.location() == other.location();
}

template <typename Call>
Outcome outcome_of(Call call) {
  try {
    return call();
  } catch (const Fault& fault) {
    return fault;
  }
}

struct Stream {
  std::string bytes;
  std::optional<std::size_t> read_fault_after;
};

class RandomStreams {
 public:
  explicit RandomStreams(unsigned seed) : random_(seed) {}

  Stream next() {
    Stream stream;
    const int pieces = below(12);
    for (int i = 0; i < pieces; ++i) append_piece(stream.bytes);
    if (below(3) == 0) stream.read_fault_after = below(static_cast<int>(stream.bytes.size()) + 1);
    return stream;
  }

  int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

 private:
  void append_piece(std::string& bytes) {
    switch (below(10)) {
      case 0: {  // a line near the limit, perhaps with NULs that do not count
        std::string line(kMaxStringLength - 3 + static_cast<std::size_t>(below(7)), 'L');
        for (int nuls = below(3); nuls > 0; --nuls) {
          line.insert(static_cast<std::size_t>(below(static_cast<int>(line.size()) + 1)), 1, '\0');
        }
        if (below(3) == 0) {  // or with a NUL after every byte, so that the limit falls among them
          for (const char c : line) {
            bytes += c;
            bytes += '\0';
          }
          return;
        }
        bytes += line;
        return;
      }
      case 1:  // a run of NULs, as a sparse or zero-padded file holds, short of and past a block
        bytes.append(static_cast<std::size_t>(below(160)), '\0');
        return;
      case 2:  // text with a NUL after every byte, as UTF-16 holds it, line bytes among it
        for (int length = below(40); length > 0; --length) {
          bytes += random_byte();
          bytes += '\0';
        }
        return;
      case 3:  // Ctrl-Z, rarely, so that most streams go on past it some of the time
        if (below(4) == 0) bytes += '\x1A';
        return;
      default:
        for (int length = below(40); length > 0; --length) bytes += random_byte();
    }
  }

  char random_byte() {
    static const std::string kCommon = std::string("\r\n\r\n\r\n\0\0\t\x1B\x80\x8A\x8D\xFF", 14);
    if (below(3) == 0) return kCommon[static_cast<std::size_t>(below(14))];
    if (below(20) == 0) return static_cast<char>(below(256));
    return static_cast<char>('a' + below(26));
  }

  std::mt19937 random_;
};

std::unique_ptr<InputStream> open(const Stream& stream, MemoryFileSystem& fs,
                                  std::size_t read_size) {
  fs.add_file(kPath, stream.bytes);
  fs.set_read_size(read_size);
  if (stream.read_fault_after) fs.fail_read(kPath, kReadFault, *stream.read_fault_after);
  return fs.open_for_reading(kPath);
}

// Reads the whole stream through both readers, with an end-of-file test before some lines.
void expect_same_as_reference(const Stream& stream, std::size_t read_size, RandomStreams& coin) {
  MemoryFileSystem fast_files;
  MemoryFileSystem reference_files;
  LineReader fast(open(stream, fast_files, read_size));
  ReferenceReader reference(open(stream, reference_files, 1));
  std::string line = "left over from an earlier line";
  for (int call = 0;; ++call) {
    SCOPED_TRACE("call " + std::to_string(call));
    const bool test_end = coin.below(2) == 0;
    const Outcome expected = test_end ? outcome_of([&] { return Outcome(reference.at_end()); })
                                      : outcome_of([&] { return Outcome(reference.read_line()); });
    const Outcome got =
        test_end ? outcome_of([&] { return Outcome(fast.at_end()); }) : outcome_of([&] {
          fast.read_line(line);
          return Outcome(line);
        });
    ASSERT_TRUE(same(got, expected)) << shown(got) << ", expected " << shown(expected);
    if (const auto* fault = std::get_if<Fault>(&got)) {
      // A read fault closes the file; the limit and the end leave it open.
      EXPECT_EQ(fast.is_open(), fault->message() != kReadFault);
      return;
    }
  }
}

TEST(LineReaderReferenceTest, RandomStreamsReadAsByTheReference) {
  RandomStreams streams(14);
  for (int i = 0; i < 150; ++i) {
    const Stream stream = streams.next();
    for (const std::size_t read_size : kReadSizes) {
      SCOPED_TRACE("stream " + std::to_string(i) + " of " + std::to_string(stream.bytes.size()) +
                   " bytes, " + std::to_string(read_size) + " bytes a read");
      expect_same_as_reference(stream, read_size, streams);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace zambro
